#include "support/RecordingPrinter.h"

#include <utility>

namespace platform {

QStringList RecordingPrinter::texts(const Document &document)
{
    QStringList result;
    for (const Line &line : document)
        result.append(line.text);
    return result;
}

Printer::Result RecordingPrinter::printLine(const QString &text)
{
    if (m_fault == Fault::NoPrinter) {
        m_pending.clear();
        return {false, QStringLiteral("既定のプリンターがありません。")};
    }
    m_pending.append({text, m_points});
    return {true, {}};
}

Printer::Result RecordingPrinter::endDocument()
{
    if (m_pending.isEmpty())
        return {true, {}};
    m_sent = false;
    if (m_fault == Fault::JobFails) {
        m_pending.clear();
        return {false, QStringLiteral("プリンターが印刷を受け付けませんでした。")};
    }
    m_documents.append(m_pending);
    m_pending.clear();
    m_sent = true;
    return {true, {}};
}

Printer::Result RecordingPrinter::waitUntilPrinted()
{
    const bool sent = std::exchange(m_sent, false);
    if (sent && m_fault == Fault::NotPrinted)
        return {false, QStringLiteral("60秒待っても印刷が終わりませんでした。")};
    return {true, {}};
}

} // namespace platform
