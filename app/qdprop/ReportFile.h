// The JSON report of a run: checked before any window shows, so a report that cannot be
// written is bad input before the library changes anything, and written whole at the end.
#pragma once

#include <string>

// The report's "version": raised when a member changes its meaning or goes away, never for one
// added (docs/schema/report.schema.json describes it).
constexpr int kReportVersion = 1;

class ReportFile {
public:
    // An empty path asks for no report. Throws BadInput when the path names a folder or
    // anything but a regular file, or when no file can be made in its folder (missing,
    // read-only, full).
    explicit ReportFile(std::string path);

    bool IsWanted() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    // Writes the text to a temporary file beside the report and renames it into place, so a
    // failure leaves the old report as it was; false with the reason.
    bool Write(const std::string& text, std::string* error) const;

private:
    std::string m_path;
};
