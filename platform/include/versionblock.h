// Builds a module's version resource (the VS_VERSIONINFO tree Windows keeps
// under RT_VERSION 1) at compile time, for a row of its resource table:
//   static constexpr VERSION_BLOCK kVersion = makeVersionBlock(1, 2, 3, 4, VFT_DLL, u"1.2.3.4");
//   {RT_VERSION, MAKEINTRESOURCEW(1), 1033, kVersion.bytes, kVersion.size}
// The block has the fixed file info (file and product version alike), one
// string table "041104b0" with FileVersion and ProductVersion, and the
// translation 0x0411/0x04b0.
#pragma once

#include <win/types.h>
#include <winver.h>

typedef struct _VERSION_BLOCK {
  BYTE bytes[512];
  DWORD size;
} VERSION_BLOCK;

namespace kalp_version {

struct Writer {
  VERSION_BLOCK block{};
  constexpr void word(DWORD value) {
    block.bytes[block.size++] = (BYTE)(value & 0xff);
    block.bytes[block.size++] = (BYTE)((value >> 8) & 0xff);
  }
  constexpr void dword(DWORD value) {
    word(value & 0xffff);
    word(value >> 16);
  }
  constexpr void text(const char16_t* text) {
    for (; *text; ++text) word(*text);
    word(0);
  }
  constexpr void align() {
    while (block.size % 4) block.bytes[block.size++] = 0;
  }
  constexpr void setWord(DWORD at, DWORD value) {
    block.bytes[at] = (BYTE)(value & 0xff);
    block.bytes[at + 1] = (BYTE)((value >> 8) & 0xff);
  }
  // Opens a node: wLength is filled in by close().
  constexpr DWORD open(DWORD valueLength, DWORD type, const char16_t* key) {
    align();
    DWORD at = block.size;
    word(0);
    word(valueLength);
    word(type);
    text(key);
    align();
    return at;
  }
  constexpr void close(DWORD at) { setWord(at, block.size - at); }
};

constexpr DWORD length(const char16_t* text) {
  DWORD n = 0;
  while (text[n]) ++n;
  return n;
}

constexpr void stringNode(Writer& w, const char16_t* key, const char16_t* value) {
  DWORD at = w.open(length(value) + 1, 1, key);
  w.text(value);
  w.close(at);
}

}  // namespace kalp_version

constexpr VERSION_BLOCK makeVersionBlock(WORD major, WORD minor, WORD build, WORD revision, DWORD fileType,
                                         const char16_t* productVersion) {
  kalp_version::Writer w;
  DWORD root = w.open(sizeof(VS_FIXEDFILEINFO), 0, u"VS_VERSION_INFO");
  const DWORD ms = ((DWORD)major << 16) | minor, ls = ((DWORD)build << 16) | revision;
  const DWORD fixed[13] = {VS_FFI_SIGNATURE, VS_FFI_STRUCVERSION, ms, ls, ms, ls, VS_FFI_FILEFLAGSMASK, 0,
                           VOS_NT_WINDOWS32, fileType, 0, 0, 0};
  for (DWORD value : fixed) w.dword(value);
  DWORD strings = w.open(0, 1, u"StringFileInfo");
  DWORD table = w.open(0, 1, u"041104b0");
  kalp_version::stringNode(w, u"FileVersion", productVersion);
  kalp_version::stringNode(w, u"ProductVersion", productVersion);
  w.close(table);
  w.close(strings);
  DWORD vars = w.open(0, 1, u"VarFileInfo");
  DWORD translation = w.open(4, 0, u"Translation");
  w.word(0x0411);
  w.word(0x04b0);
  w.close(translation);
  w.close(vars);
  w.close(root);
  return w.block;
}
