/*
 * Gathers the facts that a help log header reports: how the program was started, where its module
 * lives, the user's locale and system, and which viewer library and text renderer are present.
 * probe fills the start-up fields from argv and /proc, and chooses a log folder and the debug
 * switch from the module's folder. setViewer and setTextRenderer add the component versions later.
 * headerLines reads all of these fields and works out the locale, date and system name afresh at
 * each call. The code relies on Linux /proc and POSIX locale calls.
 */
#include "HelpEnvironment.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "ViewerLibrary.h"

#ifndef LEXADON_FILE_VERSION
// Fallback used when the build supplies no file version; it is shown as both the EXE and the
// Module version.
#define LEXADON_FILE_VERSION "0.0.0.0"
#endif

namespace lexadon {

namespace fs = std::filesystem;

namespace {

// For example, "/opt/app/run" gives "/opt/app", "/run" gives "/", and "run" gives ".".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// /proc/self/cmdline separates arguments with NUL bytes. Trailing NULs are dropped and the rest
// become spaces, so "a\0b\0" reads "a b"; an unreadable file gives an empty string.
std::string readCommandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    while (!raw.empty() && raw.back() == '\0')
        raw.pop_back();
    std::replace(raw.begin(), raw.end(), '\0', ' ');
    return raw;
}

// The user's locale as the environment names it, with the parts the header shows.
struct UserLocale {
    std::string name = "C";
    std::string codeset;
    std::string language;
    std::string territory;
    std::string decimalSeparator = ".";
    std::string dateTime;
};

UserLocale userLocale() {
    UserLocale result;
    // The first of these variables that is set and non-empty wins; if none is, the name stays "C".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            result.name = value;
            break;
        }
    }
    const std::string& name = result.name;
    // find returns npos when a character is absent, so min cuts at whichever of '.' or '@' comes
    // first. For example, "de_DE.UTF-8@euro" gives language "de" and territory "DE", while "C"
    // gives language "C" and no territory.
    const auto end = std::min(name.find('.'), name.find('@'));
    const std::string base = name.substr(0, end);
    const auto underscore = base.find('_');
    result.language = base.substr(0, underscore);
    result.territory = underscore == std::string::npos ? std::string() : base.substr(underscore + 1);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[160] = {};
    // An empty locale name builds the locale from the environment. If that fails, a fixed ASCII
    // codeset name is reported and the date is formatted in the process's current locale.
    if (locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr))) {
        result.codeset = nl_langinfo_l(CODESET, user);
        result.decimalSeparator = nl_langinfo_l(RADIXCHAR, user);
        strftime_l(buffer, sizeof buffer, "%x %X", &local, user);
        // The langinfo strings have already been copied into std::string, so the locale can be
        // freed here.
        freelocale(user);
    } else {
        result.codeset = "ANSI_X3.4-1968";
        std::strftime(buffer, sizeof buffer, "%x %X", &local);
    }
    result.dateTime = buffer;
    return result;
}

std::string operatingSystem() {
    utsname names{};
    if (uname(&names) != 0)
        return "Unknown 0.0 (Build 0) ";
    int numbers[3] = {0, 0, 0};
    // sscanf stops at the first mismatch and numbers it did not read stay 0. For example, release
    // "6.1-rc2" gives "6.1 (Build 0)".
    std::sscanf(names.release, "%d.%d.%d", &numbers[0], &numbers[1], &numbers[2]);
    char line[512];
    std::snprintf(line, sizeof line, "%s %d.%d (Build %d) %s", names.sysname, numbers[0], numbers[1], numbers[2],
                  names.version);
    return line;
}

}  // namespace

std::string HelpEnvironment::currentModulePath() {
    std::error_code error;
    // The link names the running executable; on error the path is empty.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

bool HelpEnvironment::debugSwitch(const std::string& programFolder, const std::vector<std::string>& arguments) {
    std::error_code error;
    // A "debug.debug" file in the program folder turns debugging on whatever the arguments are.
    // Otherwise any argument equal to "/debug" or "-debug", in any letter case, does.
    if (fs::exists(fs::path(programFolder) / "debug.debug", error))
        return true;
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        const std::string lower = lowerCase(argument);
        return lower == "/debug" || lower == "-debug";
    });
}

std::string HelpEnvironment::chooseLogFolder(const std::string& programFolder) {
    // The folder counts as writable if a probe file can be created there; the probe is then
    // removed. Otherwise the system temp folder is used, and failing that the current folder.
    const std::string probe = programFolder + "/$_Temp_$.$$$";
    if (std::FILE* file = std::fopen(probe.c_str(), "w")) {
        std::fclose(file);
        std::remove(probe.c_str());
        return programFolder;
    }
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    if (!error && fs::is_directory(temp, error))
        return temp.string();
    return ".";
}

HelpEnvironment HelpEnvironment::probe(const std::vector<std::string>& argv, const std::string& modulePath) {
    HelpEnvironment env;
    // argv[0] becomes the exe path and the remaining entries become the arguments; an empty argv
    // gives an empty path and no arguments.
    env.exePath = argv.empty() ? std::string() : argv.front();
    if (argv.size() > 1)
        env.arguments.assign(argv.begin() + 1, argv.end());
    env.rawCommandLine = readCommandLine();
    env.runDir = folderOf(env.exePath);
    env.modulePath = modulePath;
    env.moduleDir = folderOf(modulePath);
    env.moduleName = fs::path(modulePath).filename().string();
    env.programVersion = LEXADON_FILE_VERSION;
    // The log folder and the debug switch are judged from the module's folder, not from runDir.
    env.logFolder = chooseLogFolder(env.moduleDir);
    env.debug = debugSwitch(env.moduleDir, env.arguments);
    return env;
}

void HelpEnvironment::setViewer(const ViewerLibrary& library) {
    hhPath = library.path();
    _hhVerStr = library.version();
    _hhInstalled = library.installed();
    _hhFriendlyVerStr = viewerFriendlyVersion(_hhVerStr);
}

void HelpEnvironment::setTextRenderer(const std::string& version) {
    _ieVerStr = version;
    _ieInstalled = !version.empty();
    _ieFriendlyVerStr = textRendererFriendlyVersion(version);
}

std::string HelpEnvironment::viewerFriendlyVersion(const std::string& version) {
    // The library's interface number is the first part of its file version.
    struct Release {
        int interface;
        const char* name;
    };
    // atoi reads the leading digits, so "1.2.3" gives "chmlib 0.31 - 0.40". A version that starts
    // without digits gives 0, and any other number gives "> chmlib 0.40".
    static constexpr Release kReleases[] = {{0, "< chmlib 0.31"}, {1, "chmlib 0.31 - 0.40"}};
    if (version.empty())
        return {};
    const int interface = std::atoi(version.c_str());
    for (const Release& release : kReleases)
        if (release.interface == interface)
            return release.name;
    return "> chmlib 0.40";
}

std::string HelpEnvironment::textRendererFriendlyVersion(const std::string& version) {
    if (version.empty())
        return {};
    // Keeps the text up to the second dot, so "5.15.2" gives "Qt 5.15 text browser". Without any
    // dot, npos + 1 wraps to 0, no dot is found again and "6" gives "Qt 6 text browser".
    const auto second = version.find('.', version.find('.') + 1);
    return "Qt " + version.substr(0, second) + " text browser";
}

std::vector<std::string> HelpEnvironment::headerLines(const std::string& logFileName) const {
    const UserLocale locale = userLocale();
    std::string parameters;
    // The arguments are joined with " | " and no leading separator; no arguments give an empty
    // string.
    for (const std::string& argument : arguments)
        parameters += (parameters.empty() ? "" : " | ") + argument;
    const auto yesNo = [](bool value) { return std::string(value ? "YES" : "NO"); };
    // The lines come in a fixed order, with "=" lines around the block and "-" lines between its
    // groups.
    return {
        "=",
        "!Log File:             \t" + logFileName,
        "!Date:                 \t" + locale.dateTime,
        "!Operating System:      \t" + operatingSystem(),
        "!SysLocale.DefaultLCID: \t" + locale.name + " (" + locale.codeset + ")",
        "!SysLocale.PriLangID:   \t" + locale.language + " (ISO 639)",
        "!SysLocale.SubLangID:   \t" + locale.territory + " (ISO 3166)",
        "!DecimalSeparator:      \t" + locale.decimalSeparator,
        "-",
        "!EXE Path =          \t" + exePath,
        "!EXE Version =       \t" + programVersion,
        "!Cmdline Param(s) =  \t" + parameters,
        "!Actual CmdLine =  \t" + rawCommandLine,
        "!_RunDir =           \t" + runDir,
        "!_ModuleName =       \t" + moduleName,
        "!_ModuleDir =        \t" + moduleDir,
        "!_ModulePath =        \t" + modulePath,
        "!Module Version =       \t" + programVersion,
        "-",
        "!_hhInstalled =      \t" + yesNo(_hhInstalled),
        "!_hhVerStr =         \t" + _hhVerStr,
        "!_hhFriendlyVerStr = \t" + _hhFriendlyVerStr,
        "-",
        "!_ieInstalled =      \t" + yesNo(_ieInstalled),
        "!_ieVerStr =         \t" + _ieVerStr,
        "!_ieFriendlyVerStr = \t" + _ieFriendlyVerStr,
        "=",
    };
}

}  // namespace lexadon
