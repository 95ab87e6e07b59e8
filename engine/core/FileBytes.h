#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace scoop {

// A whole file in one read. Reading through a stream's buffer a character at a time costs
// more than the parsing after it in the browser build, where every call into the file system
// is JavaScript.
class FileBytes {
public:
    enum class Result { Ok, Missing, Unreadable };
    static Result Read(const std::filesystem::path& file, std::string& out);
    static Result Read(const std::filesystem::path& file, std::vector<unsigned char>& out);
};

}  // namespace scoop
