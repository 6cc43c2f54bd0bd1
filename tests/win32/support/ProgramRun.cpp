// A program run on Windows: its command line quoted as CommandLineToArgvW reads it, its
// output and error streams inherited file handles, its input the NUL device or a pipe.
#include "ProgramRun.h"

#include <string>

#include <windows.h>

#include <fstream>
#include <sstream>

#include "WideApi.h"

namespace morvane::test {

namespace {

using win32::Narrow;
using win32::Wide;

// One argument as the C run-time reads it back: quoted, with its quotes and the
// backslashes before them escaped.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean. Before a quote
        // they are doubled and one more escapes the quote, so one backslash and a quote become
        // three backslashes and a quote. Before another character they go out unchanged.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    // The closing quote comes next, so trailing backslashes are doubled too: an argument ending in
    // one ends in two, and the quote still closes it.
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// Starts from this process's own variables and lays the changes over them; the result is the form
// CreateProcessW takes, name=value entries each ended by a NUL.
std::wstring EnvironmentBlock(const std::map<std::string, std::string>& changes) {
    std::map<std::wstring, std::wstring> variables;
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
        const std::wstring variable = entry;
        // The search skips the first character because Windows keeps entries whose names begin
        // with an equals sign, such as =C:=C:\work, which splits into =C: and C:\work.
        const std::size_t equals = variable.find(L'=', 1);
        if (equals != std::wstring::npos) {
            variables[variable.substr(0, equals)] = variable.substr(equals + 1);
        }
    }
    FreeEnvironmentStringsW(block);
    for (const auto& [name, value] : changes) {
        // An empty value means the variable is taken away from the program, not set to nothing.
        if (value.empty()) {
            variables.erase(Wide(name));
        } else {
            variables[Wide(name)] = Wide(value);
        }
    }
    std::wstring result;
    for (const auto& [name, value] : variables) {
        result += name + L"=" + value;
        result.push_back(L'\0');
    }
    // One more NUL after the last entry's own marks the end of the block.
    result.push_back(L'\0');
    return result;
}

}  // namespace

// Binary mode keeps line ends as the program wrote them. A file that cannot be opened reads as
// empty.
std::string ReadAll(const std::string& path) {
    std::ifstream file(Wide(path).c_str(), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

ProgramAnswer RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment,
                         const std::string& outFolder, const ProgramInput& input) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // Each run writes files of its own, so an answer never reads what an earlier run of
    // the same test left behind.
    static int runs = 0;
    // The count is raised before use, so the first run writes out1 and err1.
    const std::string number = std::to_string(++runs);
    const std::string outPath = outFolder + "\\out" + number;
    const std::string errPath = outFolder + "\\err" + number;
    HANDLE out = CreateFileW(Wide(outPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileW(Wide(errPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, 0, nullptr);
    HANDLE in = INVALID_HANDLE_VALUE;
    HANDLE inWrite = INVALID_HANDLE_VALUE;
    if (input.pipe) {
        CreatePipe(&in, &inWrite, &inherit, 0);
        // The child must not inherit the write end: its own copy would keep the pipe open even
        // after this side closed its handle.
        SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    } else {
        in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         OPEN_EXISTING, 0, nullptr);
    }
    std::wstring commandLine = Quoted(Wide(program));
    for (const std::string& arg : args) {
        commandLine += L" " + Quoted(Wide(arg));
    }
    std::wstring block = EnvironmentBlock(environment);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    ProgramAnswer answer;
    // CreateProcessW may write into the command line, hence the modifiable buffer. Handle
    // inheritance must be on for the three stream handles to reach the program, and the flag tells
    // it that the block holds wide characters.
    const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(),
                                        nullptr, &startup, &process);
    // The program has its own copies by now. With the read end still open here, writing to a
    // program that has already ended could block on a full pipe instead of failing.
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (input.pipe) {
        DWORD written = 0;
        WriteFile(inWrite, input.text.data(), static_cast<DWORD>(input.text.size()), &written,
                  nullptr);
    }
    if (started) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        answer.status = static_cast<int>(code);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    if (input.pipe) {
        CloseHandle(inWrite);
    }
    // Read after the wait, once the program has finished writing. If it did not start, both files
    // are still empty and the status keeps its initial value.
    answer.out = ReadAll(outPath);
    answer.err = ReadAll(errPath);
    return answer;
}

}  // namespace morvane::test
