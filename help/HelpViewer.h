#pragma once

#include <QTextBrowser>
#include <cstdint>
#include <memory>
#include <string>

namespace lexadon {

class ChmArchive;
class ViewerLibrary;

// The program's help window: shows the pages of a compiled help file, with their pictures and
// links, read straight out of the file. There is one window, made on the first request and
// reused after; it belongs to no window of the program and does not keep the program running
// when the main window closes.
class HelpViewer : public QTextBrowser {
    Q_OBJECT

public:
    // The commands of htmlHelp.
    static constexpr unsigned kDisplayContext = 0x000F;  // data: the context number
    static constexpr unsigned kCloseAll = 0x0012;        // path and data unused

    // The window's entry point. kDisplayContext opens `path` (a trailing ">window" is ignored) at
    // the topic of context `data`, the file's default topic when the number is not in its map, or
    // a short notice when the file cannot be read; it returns the window. kCloseAll closes the
    // window and returns nullptr, as does any other command.
    static QWidget* htmlHelp(const ViewerLibrary& library, const std::string& path, unsigned command,
                             std::int64_t data);

    // The help window, nullptr while none is open.
    static HelpViewer* window();
    // Destroys the window and with it the open file.
    static void closeAll();

    ~HelpViewer() override;

    // The file and the archive path of the page shown; empty while a notice is shown.
    const QString& helpFile() const { return m_helpFile; }
    QString topicPath() const;

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    HelpViewer();
    void showContext(const ViewerLibrary& library, const std::string& path, std::int32_t context);
    void showNotice(const QString& path);
    void followLink(const QUrl& link);

    std::unique_ptr<ChmArchive> m_archive;
    QString m_helpFile;
};

}  // namespace lexadon
