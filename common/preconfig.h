// The administrator's pre-configuration of one printer: per feature a value,
// whether it is enforced, and how its control is shown. Read once, never written.
#pragma once

#include <stddef.h>
#include <windows.h>

#include "common/stringlist.h"

// Features, attributes and values are shorter than this, terminator included.
#define PRECONFIG_TOKEN_BYTES 64
#define PRECONFIG_SECTION_BYTES 128

#define PRECONFIG_DISPLAY_NONE 0
#define PRECONFIG_DISPLAY_SHOW 1
#define PRECONFIG_DISPLAY_HIDE 2
#define PRECONFIG_DISPLAY_DIMMED 3

struct PreConfigRecord {
  CHAR szValue[PRECONFIG_TOKEN_BYTES];  // empty when never given
  BOOL bEnforced;
  DWORD dwDisplay;  // PRECONFIG_DISPLAY_*
};
static_assert(sizeof(PreConfigRecord) == 72 && offsetof(PreConfigRecord, bEnforced) == 64 &&
                  offsetof(PreConfigRecord, dwDisplay) == 68,
              "PreConfigRecord layout");

// One line of the section, split into its three parts.
struct PreConfigLine {
  CHAR szFeature[PRECONFIG_TOKEN_BYTES];
  CHAR szAttribute[PRECONFIG_TOKEN_BYTES];
  CHAR szValue[PRECONFIG_TOKEN_BYTES];
};

class PreConfig {
 public:
  explicit PreConfig(HANDLE hPrinter);
  ~PreConfig();
  PreConfig(const PreConfig&) = delete;
  PreConfig& operator=(const PreConfig&) = delete;

  // FALSE when there is no file, no usable section or no memory.
  BOOL load();
  // The records of a section's lines (texts behind one another, ended by an
  // empty one), as load reads them from the file.
  BOOL loadSection(LPCSTR pszSection);
  // The record filed under the exact name, or NULL.
  const PreConfigRecord* find(LPCSTR pszFeature) const;
  // The configured names in order, as many as a StringList holds (a cut is logged).
  StringList featureNames() const;
  DWORD recordCount() const { return m_cNames; }

  // Steps of load on the split lines; cLines grows by the shorthands' lines.
  void expandShorthands(PreConfigLine* pLines, DWORD* pcLines, DWORD cMaxLines);
  void normalizeLines(PreConfigLine* pLines, DWORD cLines);
  BOOL buildRecords(const PreConfigLine* pLines, DWORD cLines);

 private:
  void release();
  LONG indexOfName(LPCSTR pszFeature) const;

  HANDLE m_hPrinter;
  // Names and records in one order, sized to the section's lines.
  CHAR (*m_pszNames)[PRECONFIG_TOKEN_BYTES];
  DWORD m_cNames;
  PreConfigRecord* m_pRecords;
};

// The chosen section's lines in a block of the private heap (the caller frees
// it), or NULL; the whole section is read, however long.
LPSTR readPreConfigSection(HANDLE hPrinter);
// The driver's name with blanks, "/" and "-" as "_"; FALSE when it cannot be read.
BOOL getPreConfigSection(HANDLE hPrinter, LPSTR pszSection, DWORD cbSection);
// feature[.attribute]=value; FALSE for a line that breaks the rule.
BOOL splitPreConfigLine(LPCSTR pszLine, LPSTR pszFeature, LPSTR pszAttribute, LPSTR pszValue);
// cch characters of pszSource into a PRECONFIG_TOKEN_BYTES buffer; FALSE when too long.
BOOL copyPreConfigToken(LPSTR pszBuffer, size_t cch, LPCSTR pszSource);
BOOL isMappedPreConfigFeature(LPCSTR pszFeature);
void mapPreConfigWord(LPSTR pszValue);
void normalizePreConfigLine(LPSTR pszFeature, LPCSTR pszAttribute, LPSTR pszValue);
void applyPreConfigAttribute(PreConfigRecord* pRecord, LPCSTR pszAttribute, LPCSTR pszValue);
