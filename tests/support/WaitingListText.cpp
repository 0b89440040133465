/*
 * Converts between the "[~]name[=minutes]" slot texts and the board's labels. set writes captions
 * and enabled states slot by slot. get reads them back the same way and trims trailing free slots,
 * so a list that was set comes back equal.
 */
#include "support/WaitingListText.h"

#include "floor/Form1.h"
#include "platform/controls/Label.h"

using floor_board::Form1;

namespace WaitingListText {

void set(Form1 &board, const QStringList &slotTexts)
{
    // Only the listed slots are written; later slots keep what they had.
    for (int slot = 1; slot <= slotTexts.size(); ++slot) {
        QString text = slotTexts[slot - 1];
        // The "~" comes off first, so "~Sato=12" gives a greyed slot named "Sato" with minutes
        // "12".
        const bool greyed = text.startsWith(u'~');
        if (greyed)
            text.remove(0, 1);
        // Splitting at the last '=' keeps an '=' in a name: "a=b=5" gives name "a=b" and minutes
        // "5".
        const qsizetype eq = text.lastIndexOf(u'=');
        // A slot without '=' gets its minutes cleared.
        board.waitingMinutes(slot)->setCaption(eq >= 0 ? text.mid(eq + 1) : QString());
        board.slotName(slot)->setCaption(eq >= 0 ? text.left(eq) : text);
        board.slotName(slot)->setEnabled(!greyed);
    }
}

QStringList get(const Form1 &board)
{
    QStringList slotTexts;
    for (int slot = 1; slot <= Form1::kSlots; ++slot) {
        QString text = board.slotName(slot)->caption();
        if (!board.slotName(slot)->isEnabled())
            text.prepend(u'~');
        if (!board.waitingMinutes(slot)->caption().isEmpty())
            text += u'=' + board.waitingMinutes(slot)->caption();
        slotTexts << text;
    }
    // Empty trailing slots are dropped, so two names give two entries; a greyed free slot reads
    // "~" and stays.
    while (!slotTexts.isEmpty() && slotTexts.last().isEmpty())
        slotTexts.removeLast();
    return slotTexts;
}

QStringList thirtyNames()
{
    QStringList names;
    for (int i = 1; i <= Form1::kSlots; ++i)
        names << QStringLiteral("N%1").arg(i);
    return names;
}

} // namespace WaitingListText
