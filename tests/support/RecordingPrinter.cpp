/*
 * A fake Printer that collects lines into a pending document. endDocument moves that document into
 * the list of finished ones. Each call fails as the set Fault says.
 */
#include "support/RecordingPrinter.h"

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
    // Every line fails, and the lines already pending are dropped with it.
    if (m_fault == Fault::NoPrinter) {
        m_pending.clear();
        return {false, QStringLiteral("既定のプリンターがありません。")};
    }
    // Each line keeps the font size set at the moment it was printed.
    m_pending.append({text, m_points});
    return {true, {}};
}

Printer::Result RecordingPrinter::endDocument(Delivery delivery)
{
    // Ending an empty document succeeds but records nothing, even when a fault is set.
    if (m_pending.isEmpty())
        return {true, {}};
    if (m_fault == Fault::JobFails) {
        m_pending.clear();
        return {false, QStringLiteral("プリンターが印刷を受け付けませんでした。")};
    }
    m_documents.append(m_pending);
    m_pending.clear();
    // The document is kept as accepted; only a caller that waits for it to be printed sees the
    // failure.
    if (delivery == Delivery::Printed && m_fault == Fault::NotPrinted)
        return {false, QStringLiteral("60秒のあいだ印刷が進みませんでした。")};
    return {true, {}};
}

} // namespace platform
