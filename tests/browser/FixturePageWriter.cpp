// Test-only page writer: copies the fixture page tests/data/browser/<case>.html to the output file.
// It stands in for an exporter so that the browser tests' writer protocol is exercised end to end:
//   browser_fixture_writer <case> <output file>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsCaseName(const std::string& name)
{
    if (name.empty() || name.front() == '.' || name.find("..") != std::string::npos)
        return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain && c != '_' && c != '-' && c != '.')
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: browser_fixture_writer <case> <output file>\n";
        return 2;
    }
    const std::string caseName = argv[1];
    if (!IsCaseName(caseName)) {
        std::cerr << "Bad case name \"" << caseName << "\"\n";
        return 2;
    }
    const fs::path source = fs::path(VELMORA_TEST_DATA) / "browser" / (caseName + ".html");
    if (!fs::is_regular_file(source)) {
        std::cerr << "No fixture page for case \"" << caseName << "\" (" << source.string() << ")\n";
        return 1;
    }
    std::error_code error;
    fs::copy_file(source, argv[2], fs::copy_options::overwrite_existing, error);
    if (error) {
        std::cerr << "Cannot write " << argv[2] << ": " << error.message() << "\n";
        return 1;
    }
    return 0;
}
