// What reached the port in readable form: the job-control lines before the
// PostScript as text, the PostScript by its DSC comments with the plug-in's
// insertions in full, and the job-control lines after %%EOF. Text is decoded
// from the machine's ANSI code page (the printer's) to UTF-8; ESC shows as
// <ESC>, Ctrl-D as <EOT>, and other control bytes and bytes that do not decode
// as <xx> in hex. The job is read in bounded pieces, however large it is.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace drvhost {

// Writes the readable form of the job in `job` to `out`; false with the reason.
bool showJob(const std::filesystem::path& job, std::FILE* out, std::string& error);

}  // namespace drvhost
