// The JCL handler's options, state property, once-only header, trailer
// conditions, the Secure job that cannot be sent, and the system pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jcl_fixture.h"

namespace {

using jcltest::kUel;

class JclHandlerTest : public jcltest::JclTest {
 protected:
  void setOptions(const std::string& format, const std::string& ctrlD) {
    driver.answer = "%OutputFormat" + std::string(1, '\0') + format + std::string(1, '\0') + "%CtrlDAfter" +
                    std::string(1, '\0') + ctrlD + std::string(1, '\0');
  }
};

TEST_F(JclHandlerTest, OptionsDecideHeaderAndTrailer) {
  struct Case {
    std::string format;
    std::string ctrlD;
    bool header;
    bool trailer;
  } const cases[] = {
      {"Normal", "False", true, true}, {"EPS", "False", false, false},    {"Archive", "False", false, false},
      {"Normal", "True", true, false}, {"Portability", "False", true, true}, {"EPSX", "False", true, true},
  };
  for (DWORD kind : {1u, 2u, 3u}) {
    setKind(kind);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " " << c.format << " " << c.ctrlD);
      setOptions(c.format, c.ctrlD);
      Frame frame = runJob();
      EXPECT_EQ(frame.header.starts_with(kUel), c.header);
      EXPECT_EQ(frame.trailer.starts_with(kUel), c.trailer);
    }
  }
}

TEST_F(JclHandlerTest, UnreadableOptionFailsInitialize) {
  for (const std::string& answer : {std::string("%CtrlDAfter\0False\0", 18), std::string("%OutputFormat\0EPS\0", 18)}) {
    driver.answer = answer;
    JclHandler handler;
    EXPECT_EQ(handler.initialize(system.get()), E_FAIL);
    EXPECT_EQ(handler.renderingSystem(), nullptr);
  }
}

TEST_F(JclHandlerTest, SpoolerSideTakesItsOptionsFromTheProperty) {
  struct Case {
    std::vector<BYTE> data;
    bool ctrlD;
    bool noHeader;
  } const cases[] = {
      {{1, 0}, true, false}, {{0, 1}, false, true}, {{1, 1, 7}, true, true}, {{1}, false, false}, {{}, false, false},
  };
  for (const Case& c : cases) {
    JclHandler handler;
    EXPECT_EQ(handler.deserialize(c.data.empty() ? nullptr : c.data.data(), static_cast<DWORD>(c.data.size())), S_OK);
    EXPECT_EQ(handler.ctrlDAfter() != 0, c.ctrlD);
    EXPECT_EQ(handler.noHeader() != 0, c.noHeader);
  }
}

TEST_F(JclHandlerTest, KernelBuildSerializesAndWritesNoText) {
  setKind(2);
  setOptions("Normal", "True");
  rendertest::Owned<rendertest::FakeRenderingSystem> mode1{new rendertest::FakeRenderingSystem(RENDERING_MODE_KERNEL)};
  mode1->printer = printer;
  mode1->devMode = dm();
  mode1->jobInfo = job.get();
  mode1->devObj = &devObj;
  mode1->driver = &driver;
  JclHandler handler;
  ASSERT_EQ(handler.initialize(mode1.get()), S_OK);
  ASSERT_EQ(handler.serialize(), S_OK);
  ASSERT_EQ(mode1->properties.size(), 1u);
  EXPECT_EQ(mode1->properties[0].owner, "JclHandler");
  EXPECT_EQ(mode1->properties[0].name, "__Serialize__");
  EXPECT_EQ(mode1->properties[0].type, 1u);
  EXPECT_EQ(mode1->properties[0].data, (std::vector<BYTE>{1, 0}));
  EXPECT_EQ(handler.onAfterBeginStream(), S_OK);
  EXPECT_EQ(handler.onEndStreamLast(), S_OK);
  EXPECT_TRUE(mode1->directWrites.empty());
  EXPECT_TRUE(mode1->spooled.empty());
  mode1->propertyResult = E_FAIL;
  EXPECT_EQ(handler.serialize(), E_FAIL);
}

TEST_F(JclHandlerTest, SecondHeaderEventWritesNothing) {
  setKind(2);
  JclHandler handler;
  ASSERT_EQ(handler.initialize(system.get()), S_OK);
  EXPECT_EQ(handler.onAfterBeginStream(), S_OK);
  EXPECT_EQ(handler.onAfterBeginStream(), S_OK);
  ASSERT_EQ(system->directWrites.size(), 1u);
  EXPECT_TRUE(handler.headerWritten());
}

TEST_F(JclHandlerTest, FailedHeaderWriteSkipsTheTrailerAndPrintingGoesOn) {
  setKind(2);
  system->directResult = E_FAIL;
  JclHandler handler;
  ASSERT_EQ(handler.initialize(system.get()), S_OK);
  EXPECT_EQ(handler.onAfterBeginStream(), S_OK);
  EXPECT_FALSE(handler.headerWritten());
  EXPECT_EQ(handler.onEndStreamLast(), S_OK);
  EXPECT_TRUE(system->spooled.empty());
  EXPECT_FALSE(handler.heldJobUnsent());
}

TEST_F(JclHandlerTest, SecureJobWhoseHeaderCannotBeSentMustBeCancelled) {
  struct Case {
    const char* jobType;
    DWORD kind;
    HRESULT write;
    HRESULT expected;
  } const cases[] = {
      {"Secure", 2, E_FAIL, JCL_E_HELD_JOB_UNSENT},
      {"Secure", 1, E_FAIL, JCL_E_HELD_JOB_UNSENT},
      {"Secure", 2, S_OK, S_OK},
      {"Proof", 2, E_FAIL, S_OK},
      {"Secure", 0, E_FAIL, S_OK},
  };
  setItem(JOBINFO_SECURE_USER, "bob");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jobType << " kind " << c.kind);
    setKind(c.kind);
    setText("$JobType", c.jobType);
    dm()->dmCopies = 2;
    system->directResult = c.write;
    SystemFunction pair{};
    ASSERT_EQ(createSystemFunction(system.get(), &pair), S_OK);
    EXPECT_EQ(pair.pJclHandler->onAfterBeginStream(), c.expected);
    EXPECT_EQ(jclHeldJobUnsent(&pair) != 0, c.expected != S_OK);
    delete pair.pJclHandler;
    delete pair.pPropertyHandler;
  }
}

TEST_F(JclHandlerTest, SystemFunctionPair) {
  SystemFunction pair{};
  EXPECT_EQ(createSystemFunction(nullptr, &pair), E_INVALIDARG);
  EXPECT_EQ(createSystemFunction(system.get(), nullptr), E_INVALIDARG);
  ASSERT_EQ(createSystemFunction(system.get(), &pair), S_OK);
  LPCSTR name = nullptr;
  ASSERT_EQ(pair.pJclHandler->getName(&name), S_OK);
  EXPECT_STREQ(name, "JclHandler");
  EXPECT_TRUE(pair.pPropertyHandler->isInitialized());
  EXPECT_FALSE(jclHeldJobUnsent(&pair));
  delete pair.pJclHandler;
  delete pair.pPropertyHandler;
  driver.answer.clear();
  pair = {reinterpret_cast<RenderingFunction*>(1), nullptr};
  EXPECT_EQ(createSystemFunction(system.get(), &pair), E_FAIL);
  EXPECT_EQ(pair.pJclHandler, nullptr);
  EXPECT_EQ(pair.pPropertyHandler, nullptr);
}

}  // namespace
