#include "MessageLayout.h"

#include <QStringList>

#include <algorithm>

namespace lexadon {

MessageLayout layoutMessage(const QString& text) {
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\t')))
        return {text, false};

    // A table whose first column holds the labels: the tab becomes the gap between the columns.
    // A line without a tab spans the table; an empty line keeps its height.
    const QStringList lines = text.split(QLatin1Char('\r'));
    int columns = 1;
    for (const QString& line : lines)
        columns = std::max(columns, static_cast<int>(line.count(QLatin1Char('\t'))) + 1);

    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The line after the last carriage return is empty: nothing follows the last line break.
        if (i == lines.size() - 1 && lines[i].isEmpty() && i > 0)
            break;
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        html += QStringLiteral("<tr>");
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const bool last = c == cells.size() - 1;
            const int span = last ? columns - static_cast<int>(c) : 1;
            html += QStringLiteral("<td%1%2>%3</td>")
                        .arg(last ? QStringLiteral(" style=\"white-space:pre-wrap\"")
                                  : QStringLiteral(" width=\"1%\" style=\"white-space:pre; padding-right:16px\""),
                             span > 1 ? QStringLiteral(" colspan=\"%1\"").arg(span) : QString(),
                             cells[c].isEmpty() ? QStringLiteral("&nbsp;") : cells[c].toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    return {html, true};
}

}  // namespace lexadon
