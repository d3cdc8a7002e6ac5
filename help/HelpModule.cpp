/*
 * Starts the help units and takes them down again, sharing the module in place through a
 * process-wide pointer that instance and trace read. The constructor loads the viewer library,
 * passes it to the environment probe, then opens the trace log in the folder and with the switch
 * that the probe found. The destructor closes the help window before unloading the library.
 * Modules made while another lives form a chain through m_outer.
 */
#include "HelpModule.h"

#include <QApplication>
#include <utility>

#include "HelpKeyFilter.h"
#include "HelpViewer.h"

namespace lexadon {

namespace {

HelpModule* g_instance = nullptr;

HelpEnvironment probed(const std::vector<std::string>& argv, const std::string& modulePath,
                       const ViewerLibrary& library) {
    HelpEnvironment environment = HelpEnvironment::probe(argv, modulePath);
    environment.setViewer(library);
    environment.setTextRenderer(qVersion());
    return environment;
}

// Returns the library so that loading can happen inside m_environment's initializer, before the
// probe reads it.
ViewerLibrary& loaded(ViewerLibrary& library, const std::string& name, const std::vector<std::string>& paths) {
    library.load(name, paths);
    return library;
}

}  // namespace

// This only works because m_library is declared before m_environment, and m_environment before
// m_log; reordering the members would hand probe or the log an unconstructed object.
HelpModule::HelpModule(const std::vector<std::string>& argv, const std::string& modulePath,
                       const std::string& libraryName, const std::vector<std::string>& libraryPaths)
    : m_environment(probed(argv, modulePath, loaded(m_library, libraryName, libraryPaths))),
      m_log(m_environment.logFileName(), m_environment.debug) {
    // The header is written only when both the trace and the log's header switch are on.
    if (m_log.debug() && m_log.header())
        for (const std::string& line : m_environment.headerLines(m_log.fileName()))
            m_log.add(line);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Only the first module installs the F1 filter, so a nested module cannot handle F1 twice;
    // without a QApplication no filter is installed at all.
    if (app && !g_instance) {
        m_keyFilter = new HelpKeyFilter(app);
        app->installEventFilter(m_keyFilter);
    }
    // Stores the module it replaces, which becomes the current one again when this one ends.
    m_outer = std::exchange(g_instance, this);
}

HelpModule::HelpModule(int argc, char** argv) : HelpModule(std::vector<std::string>(argv, argv + argc)) {}

HelpModule::~HelpModule() {
    // The previous module is put back only while this one is still current.
    if (g_instance == this)
        g_instance = m_outer;
    delete m_keyFilter;
    // The help window reads its file through the library: it goes first.
    HelpViewer::closeAll();
    m_library.unload();
}

HelpModule* HelpModule::instance() {
    return g_instance;
}

// Lines traced while no module exists are dropped.
void HelpModule::trace(std::string_view line) {
    if (g_instance)
        g_instance->m_log.add(line);
}

}  // namespace lexadon
