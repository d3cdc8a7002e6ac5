/*
 * Implements the single help window as a QTextBrowser that reads every page and picture out of a
 * ChmArchive instead of from disk. htmlHelp makes the window on first use, strips a window name
 * from the path, and showContext opens the archive and sets the source to a chm: URL for the
 * context's topic. QTextBrowser then asks loadResource for the page and each picture, which reads
 * them through m_archive. Clicked links return through followLink.
 */
#include "HelpViewer.h"

#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QStringDecoder>
#include <QTextDocument>
#include <filesystem>
#include <system_error>

#include "ChmArchive.h"

namespace lexadon {

namespace {

// Pages are addressed as chm:/dir/page.htm, so that relative links and pictures resolve
// against the page as they would on disk.
constexpr const char* kScheme = "chm";

// A QPointer turns null by itself when the window is deleted, so a closed window is made anew on
// the next request.
QPointer<HelpViewer>& theWindow() {
    static QPointer<HelpViewer> window;
    return window;
}

// Splits off a fragment: "html/intro.htm#top" gives path html/intro.htm and fragment top; without
// '#' the whole text is the path.
QUrl pageUrl(const std::string& archivePath) {
    const QString path = QString::fromUtf8(archivePath);
    const qsizetype hash = path.indexOf(u'#');
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setPath(hash < 0 ? path : path.left(hash));
    if (hash >= 0)
        url.setFragment(path.mid(hash + 1));
    return url;
}

// Help pages come in UTF-8 or, older ones, in the Windows ANSI code page.
QString decodePage(const std::string& bytes) {
    // fromRawData does not copy, which is fine because the bytes outlive this call. Any invalid
    // UTF-8 sends the whole page through Latin-1 instead.
    const QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(data);
    return utf8.hasError() ? QString::fromLatin1(data) : text;
}

// "help.chm>main" gives "help.chm", cutting at the last '>', unless a file with that full name
// exists; a failed existence check counts as missing.
std::string withoutWindowName(const std::string& path) {
    std::error_code error;
    const auto mark = path.rfind('>');
    if (mark == std::string::npos || std::filesystem::exists(path, error))
        return path;
    return path.substr(0, mark);
}

}  // namespace

HelpViewer::HelpViewer() {
    // Closing this window is not counted when Qt decides whether the last window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("HelpViewer"));
    // With automatic link opening off, every click reaches followLink instead of QTextBrowser
    // navigating by itself.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
    resize(760, 560);
}

HelpViewer::~HelpViewer() = default;

HelpViewer* HelpViewer::window() {
    return theWindow();
}

void HelpViewer::closeAll() {
    delete theWindow().data();
}

QWidget* HelpViewer::htmlHelp(const ViewerLibrary& library, const std::string& path, unsigned command,
                              std::int64_t data) {
    // Any command other than these two returns nullptr without making a window.
    if (command == kCloseAll) {
        closeAll();
        return nullptr;
    }
    if (command != kDisplayContext)
        return nullptr;
    if (!theWindow())
        theWindow() = new HelpViewer;
    HelpViewer* window = theWindow();
    window->showContext(library, withoutWindowName(path), static_cast<std::int32_t>(data));
    window->show();
    return window;
}

void HelpViewer::showContext(const ViewerLibrary& library, const std::string& path, std::int32_t context) {
    // Each request replaces the archive; a file that cannot be opened leaves m_archive null.
    m_archive = ChmArchive::open(library, path);
    const std::string topic = m_archive ? m_archive->topicPath(context) : std::string();
    // An empty topic covers both an unreadable file and a file with no topic to show.
    if (topic.empty()) {
        showNotice(QFile::decodeName(path.c_str()));
        return;
    }
    m_helpFile = QFile::decodeName(path.c_str());
    // The archive's title goes through the same decoding as the pages.
    setWindowTitle(m_archive->title().empty() ? QStringLiteral("Hilfe") : decodePage(m_archive->title()));
    setSource(pageUrl(topic), QTextDocument::HtmlResource);
}

void HelpViewer::showNotice(const QString& path) {
    m_archive.reset();
    m_helpFile.clear();
    setWindowTitle(QStringLiteral("Hilfe"));
    setSource(QUrl());
    setHtml(QStringLiteral("<h3>Hilfe nicht verf\u00fcgbar</h3><p>Die Hilfedatei <b>%1</b> fehlt oder ist "
                           "besch\u00e4digt.</p>")
                .arg(path.toHtmlEscaped()));
}

QString HelpViewer::topicPath() const {
    return m_archive ? source().path() : QString();
}

// A relative name resolves against the page shown: with source chm:/html/intro.htm, "img/a.png"
// becomes chm:/html/img/a.png. Other schemes, a missing archive or a missing entry give an empty
// result. HTML comes back as text, anything else as raw bytes.
QVariant HelpViewer::loadResource(int type, const QUrl& name) {
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (!m_archive || url.scheme() != QLatin1String(kScheme))
        return {};
    const std::optional<std::string> bytes = m_archive->read(url.path().toStdString());
    if (!bytes)
        return {};
    if (type == QTextDocument::HtmlResource)
        return decodePage(*bytes);
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

// Links inside the archive stay in this window; any other URL goes to the desktop's handler.
void HelpViewer::followLink(const QUrl& link) {
    const QUrl url = link.isRelative() ? source().resolved(link) : link;
    if (url.scheme() == QLatin1String(kScheme)) {
        setSource(url, QTextDocument::HtmlResource);
        return;
    }
    QDesktopServices::openUrl(url);
}

}  // namespace lexadon
