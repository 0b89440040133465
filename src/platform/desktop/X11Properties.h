#pragma once

#include <QList>
#include <QtGlobal>
#include <optional>

struct xcb_connection_t;

namespace platform {

// Window properties on the application's own X11 connection: the words that window
// managers and applications leave for one another on the windows.
class X11Properties
{
public:
    // Empty where the application does not run on X11.
    static std::optional<X11Properties> ofApplication();

    xcb_connection_t *connection() const { return m_connection; }
    quint32 rootWindow() const;

    quint32 atom(const char *name) const;
    // The 32-bit values of a property of the given type, none if it is missing or of another type.
    QList<quint32> read(quint32 window, quint32 property, quint32 type) const;
    void write(quint32 window, quint32 property, quint32 type, const QList<quint32> &values) const;

private:
    explicit X11Properties(xcb_connection_t *connection)
        : m_connection(connection)
    {
    }

    xcb_connection_t *m_connection;
};

} // namespace platform
