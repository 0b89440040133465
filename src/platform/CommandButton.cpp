/*
 * A push button known by its object name, reached by Tab or click, that never becomes the default
 * when focused.
 */
#include "platform/CommandButton.h"

namespace platform {

CommandButton::CommandButton(const QString &name, const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
}

} // namespace platform
