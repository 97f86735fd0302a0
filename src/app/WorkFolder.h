#pragma once
// A private folder for the program's own passing work (mode 0700, a name of
// its own in the system's temporary folder), made anew whenever it is gone:
// a cleaner of the temporary folder may remove it while the program runs,
// and the work that writes into it then goes on. The folder made anew takes
// a new name, so nothing another put at the old name (a link, a folder of
// theirs) is written into, and only a folder this one made is removed when
// it goes: the folder it still is, as it was made.
#include <QString>

#include <memory>

class QTemporaryDir;

class WorkFolder {
public:
    // `prefix`: the name's start, followed by six random characters
    // ("folvane-proofing-" gives "folvane-proofing-a1B2c3").
    explicit WorkFolder(QString prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // The folder's path, made (again) when it is not there as it was made;
    // empty when none can be made, and then `why` says why.
    QString path(QString* why = nullptr);
    // The path of the folder made last, as it was made (not looked at);
    // empty before the first.
    QString madeLast() const;

private:
    struct Made;
    QString m_prefix;
    std::unique_ptr<Made> m_made;
};
