#include "widgets/MenuPopUp.h"

#include <QCursor>

namespace {
MenuPopUp::Chooser& testHook()
{
    static MenuPopUp::Chooser hook;
    return hook;
}
} // namespace

namespace MenuPopUp {

QAction* popUp(QMenu& menu)
{
    if (testHook())
        return testHook()(menu);
    return menu.exec(QCursor::pos());
}

void setTestHook(Chooser chooser)
{
    testHook() = std::move(chooser);
}

} // namespace MenuPopUp
