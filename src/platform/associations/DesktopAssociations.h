#pragma once

#include <QString>
#include <QStringList>

// The desktop's side of the file associations, all in the user's own XDG folders: the
// program's desktop entry (which puts it in "Open with" lists), the MIME package that defines
// the types the shared database lacks, and the default application of a MIME type through
// xdg-mime and mimeapps.list.
class DesktopAssociations {
public:
    static constexpr const char *DesktopId = "zelvio.desktop";

    // The MIME type of an extension form ("MIDI", any case); "" for a form without one.
    static QString mimeTypeOf(const QString &extensionForm);
    // Every type the program opens, each once.
    static QStringList mimeTypes();

    // $XDG_DATA_HOME/applications/zelvio.desktop, $XDG_CONFIG_HOME/mimeapps.list.
    static QString desktopEntryPath();
    static QString mimeAppsPath();

    // The Exec line's value for `programPath`: quoted and escaped where the path needs it,
    // "%" doubled, then " %F".
    static QString execValue(const QString &programPath);

    // Writes the desktop entry whole (or leaves the old one). False on failure.
    bool writeDesktopEntry(const QString &programPath);
    // Installs the MIME package with `xdg-mime install --mode user` unless the same package
    // is installed already. False on failure.
    bool installMimePackage();

    // The default desktop entry of `type`: xdg-mime's answer, or else an entry that a
    // mimeapps.list names but xdg-mime passed over (its file is missing); "" for none. Our
    // own entry counts only where a mimeapps.list names it, not as xdg-mime's fallback.
    QString queryDefault(const QString &type);
    // Makes `desktopId` the default of `type` in the user's mimeapps.list; true when the list
    // names it afterwards.
    bool setDefault(const QString &desktopId, const QString &type);
    // The user's own default line for `type` as written ("a.desktop;b.desktop;"), "" when the
    // user's mimeapps.list has none.
    QString userDefaultList(const QString &type) const;
    // Puts the user's line for `type` back as userDefaultList() gave it; "" removes our entry
    // only, so a default of the system's lists is never copied into the user's file.
    bool restoreUserDefault(const QString &type, const QString &userList);
    // Removes the user's "type=zelvio.desktop" default (xdg-mime cannot unset one).
    bool removeOwnDefault(const QString &type);

    // The Name of a desktop entry found in the data folders, "" when there is no such file.
    static QString desktopEntryName(const QString &desktopId);

    // True when xdg-mime is installed.
    static bool xdgMimeAvailable();

    // What failed since the object was made: files or programs, each once.
    const QStringList &failures() const { return m_failures; }
    bool xdgMimeMissing() const { return m_xdgMimeMissing; }

private:
    bool runXdgMime(const QStringList &arguments, QString *output = nullptr);
    void noteFailure(const QString &what);

    QStringList m_failures;
    bool m_xdgMimeMissing = false;
};
