// The job-control frame the tests expect around the PostScript, per dialect
// ("OEMSupportJCL": 1 the own form, 2 PJL, 3 PJL job attributes, 0 none),
// for the owner form with owner mode 0, no capability and one page per sheet.
#pragma once

#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace e2e {

enum class Path { Deferred, PassThrough };

inline std::string uel() { return kUel; }

// Kind 1 writes "@name=value", kind 3 wraps it in "@PJL SET JOBATTR=", kind 2 drops it.
inline std::string attribute(int kind, const std::string& nameValue) {
  if (kind == 1) return "@" + nameValue + "\r\n";
  if (kind == 3) return "@PJL SET JOBATTR=\"@" + nameValue + "\"\r\n";
  return "";
}
inline std::string jobMode(int kind) {
  return kind == 1 ? "@JOMO=PRINTER\r\n" : kind == 2 ? "@PJL SET JOBMODE=PRINTER\r\n" : "@PJL JOB MODE=PRINTER\r\n";
}
inline std::string enterLanguage(int kind) {
  return kind == 1 ? "@PL>PostScript\r\n" : "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n";
}
inline std::string trailerOf(int kind) {
  if (kind == 0) return "";
  return uel() + (kind == 1 ? "@EOJO\r\n" : "@PJL EOJ\r\n");
}

// The job-owner library's host-address string (item 14): "I" and the machine's
// default address 192.168.10.21 in hexadecimal. Only the pass-through path reads it;
// in the deferred path it would come with the escape, which no one sends here.
inline const std::string kHostAddress = "HOAD=IC0A80A15";

// The host address when read, NLPP "1", JOAU "@" user "\" host; nothing else
// without a hold or a capability.
inline std::string ownerHeader(int kind, Path path = Path::Deferred) {
  if (kind == 0) return "";
  return uel() + jobMode(kind) + (path == Path::PassThrough ? attribute(kind, kHostAddress) : "") +
         attribute(kind, "NLPP=1") + attribute(kind, "JOAU=@bob\\pc1") + enterLanguage(kind);
}

// The capability bit of an accounting model: the account form of the owner group.
inline constexpr DWORD kAccountingModel = 0x20000;
// An accounting model's record as "OEMJobAccountInfo" holds it: Flags 0x1D
// (user-ID source set) and a chargeable user, so every attribute of the account
// form carries a value of its own.
inline const std::vector<std::u16string> kAccountRecord = {u"Flags=29",     u"UserId=acct7",       u"AccountId=D-42",
                                                           u"Password=pw9", u"ChargeUserId=carol", u"ChargePassword=cpw5"};
// What the record gives in the account form (kind 1 spelling, without the "@").
inline const std::vector<std::string> kAccountAttributes = {"JOAU=acct7", "JOEP=pw9", "DAID=D-42", "ACID=carol",
                                                            "ACEP=cpw5"};

// "OEMSupportVestrel" 1: the owner group is the job-owner library's attribute
// string (item 13) alone, "@JOAU=#", the type character, the owner in Ascii85.
inline constexpr DWORD kDocServerOwnerString = 1;
inline constexpr std::string_view kTypedOwner = "JOAU=#";

// The worked example: kind 2, a Proof job of the secure-print user alice,
// document "report" as the job name.
inline std::string proofExampleHeader() {
  return uel() +
         "@PJL SET JOBMODE=PRINTER\r\n"
         "@PJL SET HOLD=PROOF\r\n"
         "@PJL SET USERNAME=\"alice\"\r\n"
         "@PJL SET JOBNAME=\"report\"\r\n"
         "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n";
}

}  // namespace e2e
