#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "HelpEnvironment.h"
#include "TDLogFile.h"
#include "ViewerLibrary.h"

class QObject;

namespace lexadon {

// The help units' part in starting and ending the program. Made once, before the windows, and
// kept until after they are gone: it loads the viewer library, finds out the environment, starts
// the trace log (deleting an old one, writing the header when the trace is on) and installs the
// F1 handling on the application. Its end closes the help window and unloads the library.
class HelpModule {
public:
    // `argv` with argument 0; the other parameters exist for tests.
    explicit HelpModule(const std::vector<std::string>& argv,
                        const std::string& modulePath = HelpEnvironment::currentModulePath(),
                        const std::string& libraryName = ViewerLibrary::kName,
                        const std::vector<std::string>& libraryPaths = ViewerLibrary::defaultPaths());
    HelpModule(int argc, char** argv);
    ~HelpModule();
    HelpModule(const HelpModule&) = delete;
    HelpModule& operator=(const HelpModule&) = delete;

    // The module in place; nullptr before it is made and after its end.
    static HelpModule* instance();
    // Writes a line to the trace log of the module in place, if any.
    static void trace(std::string_view line);

    const ViewerLibrary& viewerLibrary() const { return m_library; }
    const HelpEnvironment& environment() const { return m_environment; }
    const TDLogFile& log() const { return m_log; }

private:
    ViewerLibrary m_library;
    HelpEnvironment m_environment;
    TDLogFile m_log;
    QObject* m_keyFilter = nullptr;
    HelpModule* m_outer = nullptr;  // a module made while this one lives (tests do) stands in for it
};

}  // namespace lexadon
