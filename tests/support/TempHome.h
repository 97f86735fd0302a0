#pragma once
// Points HOME, the XDG folders and TMPDIR at a fresh temporary folder for
// the lifetime of the object, and restores them afterwards: every test
// program has one for its whole run, so no two tests running side by side
// share a settings, runtime or temporary folder.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    // "<home>/.config/Folvane": the preferences folder.
    QString folvaneConfigDir() const;
    // Makes that folder as the program makes it (0700) and returns its path.
    QString makeFolvaneConfigDir() const;
    QString desktopDir() const;

    // A folder that lasts the whole run of the test program: in the home
    // the program's main made for it, the outermost TempHome, which a test's
    // own TempHome (gone at the test's end) never is. What is made once per
    // run goes there, never under a test's own home or TMPDIR.
    static QString runFolder();

private:
    QTemporaryDir m_dir;
    std::map<QByteArray, QByteArray> m_saved;
};
