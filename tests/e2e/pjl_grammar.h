// A strict check of a job-control header as the device reads it: the
// universal exit, then CR LF lines of one dialect in known forms, the
// language switch last.
#pragma once

#include <string>
#include <string_view>

namespace e2e {

// "" for a well-formed header, else what is wrong and where.
std::string checkJobHeader(std::string_view header);

}  // namespace e2e
