// A file manager's side of a drag, for the tests that drop files on the
// program from another process on a real display:
//   file-manager-drag X Y FILE...
// shows a small window at X, Y (over every other), prints "shown WINDOW"
// (its X window) once the window system has it on the screen, "pressed" and
// starts a drag of the files' local URLs when it is pressed, and prints
// "ended dropped" or "ended refused" once the drag is over, as the drop's
// target answered it. It runs on until it is
// ended, as a file manager does: the program the files were dropped on reads
// them from it after the drop.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> files)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint)
        , m_files(std::move(files))
    {
        setWindowTitle(QStringLiteral("Files"));
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        say("pressed");
        auto* data = new QMimeData;
        data->setUrls(m_files);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        say(drag->exec(Qt::CopyAction) == Qt::IgnoreAction ? "ended refused" : "ended dropped");
    }
    // Said once the window system has the window on the screen (exposed):
    // a press given on the word finds it there. Said as the window was shown
    // (before its mapping reached the X server), the press went to the
    // window beneath it on a loaded machine, and no drag began.
    void showEvent(QShowEvent*) override
    {
        if (m_shown.isActive() || m_said)
            return;
        connect(&m_shown, &QTimer::timeout, this, [this] {
            if (!windowHandle() || !windowHandle()->isExposed())
                return;
            m_shown.stop();
            m_said = true;
            say(QStringLiteral("shown %1").arg(winId()).toLatin1().constData());
        });
        m_shown.start(5);
    }

private:
    static void say(const char* line)
    {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }

    QList<QUrl> m_files;
    QTimer m_shown;
    bool m_said = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: file-manager-drag X Y FILE...\n");
        return 2;
    }
    QList<QUrl> files;
    for (int i = 3; i < argc; ++i)
        files << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
    DragSource source(files);
    source.setGeometry(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]).toInt(), 80, 80);
    source.show();
    return app.exec();
}
