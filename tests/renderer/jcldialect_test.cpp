// The dialect primitives: each command in every kind, byte for byte, and the
// values that cannot start a command of their own.
#include "renderer/jobheader/jcldialect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "renderer_harness.h"

namespace {

using Primitive = std::function<BOOL(JclDialect&)>;

std::string run(JclKind kind, const Primitive& primitive, BOOL* result = nullptr) {
  JclOutputBuffer buffer;
  JclDialect dialect(kind, &buffer);
  BOOL ok = primitive(dialect);
  if (result) *result = ok;
  return std::string(reinterpret_cast<const char*>(buffer.data() ? buffer.data() : (const BYTE*)""), buffer.length());
}

struct Case {
  const char* name;
  Primitive primitive;
  std::string expected[4];  // kinds 0..3
};

TEST(JclDialectTest, EveryPrimitiveInEveryKind) {
  rendertest::CoreContext core;
  ASSERT_TRUE(core.attached());
  const Case cases[] = {
      {"uel", [](JclDialect& d) { return d.writeUel(); }, {"", "\x1b%-12345X", "\x1b%-12345X", "\x1b%-12345X"}},
      {"jobmode",
       [](JclDialect& d) { return d.writeJobMode(); },
       {"", "@JOMO=PRINTER\r\n", "@PJL SET JOBMODE=PRINTER\r\n", "@PJL JOB MODE=PRINTER\r\n"}},
      {"language",
       [](JclDialect& d) { return d.writeEnterLanguage(); },
       {"", "@PL>PostScript\r\n", "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n", "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n"}},
      {"eoj", [](JclDialect& d) { return d.writeEndOfJob(); }, {"", "@EOJO\r\n", "@PJL EOJ\r\n", "@PJL EOJ\r\n"}},
      {"set",
       [](JclDialect& d) { return d.writePjlSet("HOLD", "STORE", FALSE); },
       {"", "", "@PJL SET HOLD=STORE\r\n", "@PJL SET HOLD=STORE\r\n"}},
      {"set quoted",
       [](JclDialect& d) { return d.writePjlSet("USERNAME", "alice", TRUE); },
       {"", "", "@PJL SET USERNAME=\"alice\"\r\n", "@PJL SET USERNAME=\"alice\"\r\n"}},
      {"set wide quoted",
       [](JclDialect& d) { return d.writePjlSetW("JOBNAME", u"report", TRUE); },
       {"", "", "@PJL SET JOBNAME=\"report\"\r\n", "@PJL SET JOBNAME=\"report\"\r\n"}},
      {"set wide",
       [](JclDialect& d) { return d.writePjlSetW("JOBNAME", u"report", FALSE); },
       {"", "", "@PJL SET JOBNAME=report\r\n", "@PJL SET JOBNAME=report\r\n"}},
      {"attribute",
       [](JclDialect& d) { return d.writeAttribute("NLPP", "N4"); },
       {"", "@NLPP=N4\r\n", "", "@PJL SET JOBATTR=\"@NLPP=N4\"\r\n"}},
      {"attribute wide",
       [](JclDialect& d) { return d.writeAttributeW("ACNA", u"report"); },
       {"", "@ACNA=report\r\n", "", "@PJL SET JOBATTR=\"@ACNA=report\"\r\n"}},
      {"raw",
       [](JclDialect& d) { return d.writeRawAttribute("@HOAD=IC0A80105"); },
       {"", "@HOAD=IC0A80105\r\n", "", "@PJL SET JOBATTR=\"@HOAD=IC0A80105\"\r\n"}},
      {"raw empty", [](JclDialect& d) { return d.writeRawAttribute(""); }, {"", "", "", ""}},
      {"client id",
       [](JclDialect& d) { return d.writeJobClientId("42"); },
       {"", "", "@PJL JOBINFO JOBCLIENTID=42\r\n", ""}},
  };
  for (const Case& c : cases) {
    for (int kind = 0; kind < 4; ++kind) {
      SCOPED_TRACE(testing::Message() << c.name << " kind " << kind);
      BOOL ok = FALSE;
      EXPECT_EQ(run(static_cast<JclKind>(kind), c.primitive, &ok), c.expected[kind]);
      EXPECT_TRUE(ok);
    }
  }
}

TEST(JclDialectTest, UnknownKindWritesNothing) {
  rendertest::CoreContext core;
  EXPECT_EQ(run(static_cast<JclKind>(4), [](JclDialect& d) { return d.writeUel() && d.writeJobMode(); }), "");
}

TEST(JclDialectTest, ValuesCannotStartACommand) {
  rendertest::CoreContext core;
  ASSERT_TRUE(core.attached());
  struct Injection {
    const char* name;
    JclKind kind;
    Primitive primitive;
    std::string expected;
  } const cases[] = {
      {"CR LF in a quoted set", JCL_KIND_PJL,
       [](JclDialect& d) { return d.writePjlSet("USERNAME", "al\r\n@PJL EOJ\x1bice", TRUE); },
       "@PJL SET USERNAME=\"al@PJL EOJice\"\r\n"},
      {"quote in a quoted set", JCL_KIND_PJL,
       [](JclDialect& d) { return d.writePjlSet("USERNAME", "a\"b", TRUE); }, "@PJL SET USERNAME=\"a'b\"\r\n"},
      {"quote in an unquoted set stays", JCL_KIND_PJL,
       [](JclDialect& d) { return d.writePjlSet("HOLD", "a\"b", FALSE); }, "@PJL SET HOLD=a\"b\r\n"},
      {"wide control and quote", JCL_KIND_PJL,
       [](JclDialect& d) { return d.writePjlSetW("JOBNAME", u"re\u001b\"p\u007f\nort", TRUE); },
       "@PJL SET JOBNAME=\"re'port\"\r\n"},
      {"kind 1 attribute keeps its quote", JCL_KIND_HJCL,
       [](JclDialect& d) { return d.writeAttribute("JOAU", "@a\"b\r\n@EOJO"); }, "@JOAU=@a\"b@EOJO\r\n"},
      {"kind 3 attribute quote", JCL_KIND_PJL_JOBATTR,
       [](JclDialect& d) { return d.writeAttribute("JOAU", "@a\"b\x7f"); },
       "@PJL SET JOBATTR=\"@JOAU=@a'b\"\r\n"},
      {"kind 3 wide attribute", JCL_KIND_PJL_JOBATTR,
       [](JclDialect& d) { return d.writeAttributeW("ACNA", u"x\"\ty"); }, "@PJL SET JOBATTR=\"@ACNA=x'y\"\r\n"},
      {"client id with LF", JCL_KIND_PJL, [](JclDialect& d) { return d.writeJobClientId("4\n2"); },
       "@PJL JOBINFO JOBCLIENTID=42\r\n"},
      {"code page 932 pair kept", JCL_KIND_HJCL,
       [](JclDialect& d) { return d.writeAttribute("ACNA", "\x83\x5c\x95\x5c"); }, "@ACNA=\x83\x5c\x95\x5c\r\n"},
  };
  for (const Injection& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.kind, c.primitive), c.expected);
  }
}

TEST(JclDialectTest, RawAttributeWithAControlByteIsRefusedWhole) {
  rendertest::CoreContext core;
  ASSERT_TRUE(core.attached());
  for (const char* text : {"@JOAU=@a\r\n@PJL EOJ", "@JOAU=\x1b", "@HOAD=\x7f"}) {
    for (JclKind kind : {JCL_KIND_HJCL, JCL_KIND_PJL_JOBATTR}) {
      BOOL ok = TRUE;
      EXPECT_EQ(run(kind, [&](JclDialect& d) { return d.writeRawAttribute(text); }, &ok), "");
      EXPECT_FALSE(ok);
    }
  }
  EXPECT_EQ(run(JCL_KIND_PJL_JOBATTR, [](JclDialect& d) { return d.writeRawAttribute("@JOAU=\"a\""); }),
            "@PJL SET JOBATTR=\"@JOAU=\"a\"\"\r\n");
}

}  // namespace
