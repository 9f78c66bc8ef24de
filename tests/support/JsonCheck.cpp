/*
 * Checks JSON with an independent parser by writing the text and a small script to temporary files
 * and capturing what Python prints.
 */
#include "JsonCheck.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace velquarin::test {

std::string evaluateJson(const std::string& text, const std::string& expression)
{
    // The process ID keeps test programs that run side by side apart; calls within one process
    // reuse the name.
    auto path = std::filesystem::temp_directory_path() / ("velquarin-json-" + std::to_string(getpid()));
    // The unnamed stream is closed at the end of the statement, so the file is complete before
    // Python reads it.
    std::ofstream(path, std::ios::binary) << text;
    // newline='' keeps carriage returns as they are. ValueError covers bad UTF-8 as well as bad
    // JSON.
    const std::string script = "import json, sys\n"
                               "try:\n"
                               "    j = json.loads(open(sys.argv[1], encoding='utf-8', newline='').read())\n"
                               "except ValueError as error:\n"
                               "    print('invalid JSON:', error)\n"
                               "    sys.exit(0)\n"
                               "print("
        + expression + ")\n";
    auto scriptPath = path;
    scriptPath += ".py";
    std::ofstream(scriptPath, std::ios::binary) << script;

    std::string output;
    const std::string command
        = "PYTHONIOENCODING=utf-8 " VELQUARIN_PYTHON3 " '" + scriptPath.string() + "' '" + path.string() + "'";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t length = 0;
        while ((length = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), length);
        // The exit status is not looked at: an expression that raises leaves the output empty.
        pclose(pipe);
    }
    std::filesystem::remove(path);
    std::filesystem::remove(scriptPath);
    return output;
}

std::string drivesOfJson(const std::string& text)
{
    // An empty list of drives still prints one newline.
    return evaluateJson(text,
        "'\\n'.join(json.dumps(drive, sort_keys=True) for drive in j['drives']) if list(j) == ['drives'] "
        "else 'not one member drives: ' + repr(list(j))");
}

} // namespace velquarin::test
