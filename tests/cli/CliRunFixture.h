// The fixture of the quillon-cli tests: the program run as a user runs it, on pipes or a terminal.
#pragma once

#include "platform/ProcessArgs.h"
#include "support/Process.h"
#include "support/PseudoTerminal.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillon::test {

// "Converted C, up to date U, skipped S" of the closing line, the last line on standard error.
inline std::string ClosingCounts(const std::string& err)
{
    std::smatch match;
    const std::regex closing("Converted \\d+, up to date \\d+, skipped \\d+(?=, in \\d+\\.\\d s\n$)");
    return std::regex_search(err, match, closing) ? match.str() : "no closing line in: " + err;
}

class CliRunTest : public testing::Test {
protected:
    SProcessResult Cli(std::vector<std::string> args, const std::vector<std::string>& env = {},
                       const std::function<void(pid_t)>& whileRunning = {})
    {
        args.insert(args.begin(), QUILLON_CLI_PATH);
        return RunProcess(args, env, whileRunning);
    }

    // The lines of the text, or only those that hold keep.
    static std::vector<std::string> Lines(const std::string& text, const std::string& keep = "")
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = text.substr(start, end - start);
            if (keep.empty() || line.find(keep) != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Runs quillon-cli with its standard error on the terminal, which it takes; strErr is what
    // the terminal received, strOut standard output.
    SProcessResult CliOnTerminal(CPseudoTerminal& terminal, std::vector<std::string> args)
    {
        args.insert(args.begin(), QUILLON_CLI_PATH);
        const int master = terminal.Master();
        const std::string outPath = m_dir.File("stdout.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, terminal.Slave(), STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, master);
        std::vector<char*> argv = NullTerminated(args);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        terminal.CloseSlave();
        SProcessResult result;
        char buffer[4096];
        // The terminal reports an error once the program's end closed its last end.
        for (ssize_t n; spawned == 0 && (n = read(master, buffer, sizeof buffer)) > 0;) {
            result.strErr.append(buffer, static_cast<std::size_t>(n));
        }
        int status = 0;
        if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
            result.nExitCode = WEXITSTATUS(status);
        }
        result.strOut = ReadWholeFile(outPath);
        return result;
    }

    // The lines a terminal shows for the text: a carriage return goes back to the line's start,
    // and what follows overwrites it; trailing spaces do not show.
    static std::vector<std::string> Screen(const std::string& text)
    {
        std::vector<std::string> lines(1);
        std::size_t column = 0;
        for (const char c : text) {
            if (c == '\r') {
                column = 0;
            } else if (c == '\n') {
                lines.emplace_back();
                column = 0;
            } else {
                std::string& line = lines.back();
                line.resize(std::max(line.size(), column + 1), ' ');
                line[column++] = c;
            }
        }
        for (std::string& line : lines) {
            line.erase(line.find_last_not_of(' ') + 1);
        }
        return lines;
    }

    CTempDir m_dir;
};

// Each report line's input, output, outcome and message, and whether its pages and seconds are numbers.
inline std::vector<std::string> ReportFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json object = nlohmann::json::parse(line);
        const auto textOf = [&](const char* key) {
            return object.at(key).is_null() ? std::string("null") : object.at(key).get<std::string>();
        };
        fields.push_back(textOf("input") + " | " + textOf("output") + " | " + textOf("outcome") + " | " +
                         textOf("message") + " | " + std::to_string(object.at("pages").get<int>()) +
                         (object.at("seconds").is_number() ? "" : " | no seconds"));
    }
    return fields;
}

} // namespace quillon::test
