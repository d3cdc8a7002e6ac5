#pragma once

#include <string>
#include <vector>

namespace lexadon {

class ViewerLibrary;

// What the help units find out about the program and the system once at start: where the
// program is, whether the trace log is switched on and where it goes, and which viewer library
// and text-rendering component are in use. Apart from the trace log switch and its folder these
// values only go into the trace log's header.
struct HelpEnvironment {
    std::string exePath;                 // argument 0 as given
    std::vector<std::string> arguments;  // the arguments after it
    std::string rawCommandLine;          // the process's whole command line, arguments joined by blanks
    std::string runDir;                  // folder of exePath
    std::string modulePath;              // the program file itself, links followed
    std::string moduleDir;
    std::string moduleName;
    std::string programVersion;
    std::string logFolder;
    bool debug = false;

    // The viewer library (see ViewerLibrary).
    std::string hhPath;
    std::string _hhVerStr;
    std::string _hhFriendlyVerStr;
    bool _hhInstalled = false;
    // The component that renders the help pages.
    std::string _ieVerStr;
    std::string _ieFriendlyVerStr;
    bool _ieInstalled = false;

    // `argv` is the program's argument list with argument 0; `modulePath` the program file.
    static HelpEnvironment probe(const std::vector<std::string>& argv, const std::string& modulePath);
    // The running program's file.
    static std::string currentModulePath();

    void setViewer(const ViewerLibrary& library);
    // `version` is the text-rendering component's version, "6.4.2" and the like.
    void setTextRenderer(const std::string& version);

    std::string logFileName() const { return logFolder + "/HHDebug.txt"; }
    // The trace log's header, in the line syntax of TDLogFile.
    std::vector<std::string> headerLines(const std::string& logFileName) const;

    // On when "debug.debug" is in `programFolder` or an argument is "/debug" or "-debug" (any case).
    static bool debugSwitch(const std::string& programFolder, const std::vector<std::string>& arguments);
    // `programFolder` when a probe file can be created there, else the temporary folder.
    static std::string chooseLogFolder(const std::string& programFolder);
    static std::string viewerFriendlyVersion(const std::string& version);
    static std::string textRendererFriendlyVersion(const std::string& version);
};

}  // namespace lexadon
