// Finding the program's data files: the current directory, the PATH entries, then
// the data directory installed with the program.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// The name under which a data file such as "ALMANAC.BIN" is to be opened. A name with
// a directory part is taken as it is; a bare name is looked for in the current
// directory, along PATH (entries separated by ':', ';' or blanks) and in the installed
// data directory. A regular file is taken first; else the first other thing of that name
// (a directory, a FIFO), so that its opener says what it is. Nothing: the bare name.
std::string dataPath(std::string_view name);

// The same search with its places given, for tests.
std::string searchDataFile(std::string_view name, std::string_view currentDirectory,
                           std::string_view pathValue, std::string_view installedDirectory);

// The value of an environment variable (leading blanks dropped); empty when unset.
std::string envValue(std::string_view name);

// Where the data directory installed with the program is: "data" beside the
// executable, else "../share/korvanix" from it. Empty when neither exists.
std::string installedDataDirectory();

// The places dataPath looks in, for messages.
std::string dataSearchDescription();

} // namespace platform
