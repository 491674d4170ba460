// The one table of public DEVMODE fields: the texts a keyword takes, and the
// merge of an outside DEVMODE taking over every field of it that dmFields names.
#include <wingdi.h>

#include <optional>
#include <string>
#include <vector>

#include "host/coreui/publicfields.h"
#include "printer_fixture.h"

namespace printer_test {
namespace {

using host::coreui::findPublicField;
using host::coreui::PublicField;
using host::coreui::publicFields;
using host::coreui::readPublicField;
using host::coreui::writePublicField;

struct TextCase {
  const char* keyword;
  const char* text;
  std::optional<long> value;
};
const TextCase kTexts[] = {
    {"#Copies", "1", 1},
    {"#Copies", "9999", 9999},
    {"#Copies", "0", std::nullopt},
    {"#Copies", "10000", std::nullopt},
    {"#Copies", "2x", std::nullopt},
    {"#Copies", "", std::nullopt},
    {"#Scale", "25", 25},
    {"#Scale", "401", std::nullopt},
    {"#Color", "Mono", DMCOLOR_MONOCHROME},
    {"#Color", "mono", std::nullopt},
    {"#Color", "1", std::nullopt},
    {"#TTOption", "DownloadSoft", DMTT_DOWNLOAD},
    {"#ICMMethod", "Device", 4},
    {"#ICMIntent", "AbsColorMetric", 4},
};

TEST(PublicFields, AKeywordTakesItsOptionNamesOrAWholeNumberInRange) {
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(std::string(c.keyword) + "=" + c.text);
    const PublicField* field = findPublicField(c.keyword);
    ASSERT_TRUE(field);
    EXPECT_EQ(host::coreui::publicValueOf(*field, c.text), c.value);
    if (c.value) {
      EXPECT_EQ(host::coreui::publicValueText(*field, *c.value), c.text);
    }
  }
  EXPECT_FALSE(findPublicField("#Paper"));
  EXPECT_FALSE(findPublicField("")) << "the fields without a keyword are set by none";
}

class PublicFieldMerge : public PrinterTest {};

// A value of the field that differs from the printer's default.
long otherValue(const PublicField& field, long current) {
  if (!field.options.empty())
    return field.options.front().value == current ? field.options.back().value : field.options.front().value;
  return current == field.max ? field.min : field.max;
}

TEST_F(PublicFieldMerge, EveryFieldThatDmFieldsNamesIsTakenOverAndNoOther) {
  open();
  std::string error;
  const auto fresh = ui_->defaultDevmode(error);
  ASSERT_TRUE(fresh) << error;
  for (const PublicField& field : publicFields()) {
    for (bool named : {true, false}) {
      SCOPED_TRACE(std::to_string(field.dmField) + (named ? " named" : " not named"));
      std::vector<BYTE> in = *fresh;
      auto* pub = reinterpret_cast<DEVMODEW*>(in.data());
      const long before = readPublicField(*pub, field);
      const long value = otherValue(field, before);
      writePublicField(*pub, field, value);
      EXPECT_TRUE(pub->dmFields & field.dmField);
      if (!named) pub->dmFields &= ~field.dmField;
      const auto out = ui_->mergeDevmode(pub, in.size(), error);
      ASSERT_TRUE(out) << error;
      EXPECT_EQ(readPublicField(*reinterpret_cast<const DEVMODEW*>(out->data()), field), named ? value : before);
    }
  }
}

}  // namespace
}  // namespace printer_test
