#pragma once
// The editor's proofing panel: the current spread's comments from the
// photographer and the client as chat bubbles, a field to add a comment,
// the album's approval, and the editor's "Show Filename" toggle. The editor
// sets ccs and calls loadComments(false) whenever the panel must show
// another spread. Every request is bound to the album (and spread) it was
// sent for: a reply that comes once another album is open changes nothing.
#include "proofing/ReadMarkPosts.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class ccZeel;
class ControlAnchors;
class FeedbackViewer;
class FolvaneProject;
class HttpCURLSMBS;
class ProgressWheel;
class SameAlbum;
class QLineEdit;
class Spread;
class VQCheckBox;
class WQButton;
class WQRectangle;
class ZSButtonPicture;
class ZSRadioBox;

class CCFeedback : public QWidget {
    Q_OBJECT
public:
    explicit CCFeedback(QWidget* parent = nullptr);
    ~CCFeedback() override;

    // The editor whose current spread and album the panel works on.
    ccZeel* ccs = nullptr;
    // The read marks waiting to be posted, one at a time, the last first.
    const MarkReadQueue& commentFormsToBePosted() const { return m_readMarks->queue(); }

    // The clock: seconds for the comment cache, the moment for time labels.
    std::function<double()> nowSeconds;
    std::function<QDateTime()> now;

    // ---- controls
    FeedbackViewer* HTMLViewer1() const { return m_viewer; }
    ProgressWheel* ProgressWheel1() const { return m_wheel; }
    WQRectangle* Rectangle1() const { return m_band; }
    VQCheckBox* VQCheckBox1() const { return m_approval; }
    VQCheckBox* ShowFilename() const { return m_showFilename; }
    WQButton* WQButton2() const { return m_button2; }
    WQRectangle* Rectangle5() const { return m_commentBand; }
    ZSButtonPicture* ZSButtonPicture1() const { return m_send; }
    QLineEdit* TextFieldComment1() const { return m_comment1; }
    QLineEdit* TextFieldComment() const { return m_comment; }
    WQRectangle* Rectangle6() const { return m_cover; }
    ZSRadioBox* WQRadioBox1() const { return m_radio; }

    // ---- events
    void HTMLViewer1_Open();
    void VQCheckBox1_valuedChanged();
    void ShowFilename_valuedChanged();
    void WQButton2_action() {}
    void WQRadioBox1_valuedChanged() {}
    void ZSButtonPicture1_Action();
    // Return posts the comment; every key also reaches the field.
    bool TextFieldComment_KeyDown(const QString& key);
    bool TextFieldComment1_KeyDown(const QString&) { return false; }

    // ---- operations
    void addComments();
    static QString convertIntToMonthStr(int month);
    // Draws the current spread's comments; the client's comments shown are
    // marked read (and the marks sent) unless told not to.
    enum class Marking { MarkShownRead, LeaveMarks };
    void drawComments(Marking marking = Marking::MarkShownRead);
    void loadApproval();
    void loadComments(bool force);
    void resetGUI(Marking marking = Marking::MarkShownRead);
    // Another album is in the editor: nothing the panel shows of the one
    // before stays (the approval box and its caption, the comment typed).
    void albumOpened();
    void UpdateApproval();
    void updateReadComments();

    // How often loadComments was called (the editor's checks).
    int loadCommentsCount() const { return m_loads; }
    // A comment post is out.
    bool sending() const { return m_sending; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    FolvaneProject* openAlbum() const;
    std::shared_ptr<Spread> currentSpread() const;
    ccZeel* hostEditor() const;
    void showIdle(bool emptyField);
    // Asks for the current spread's comments (force: whatever is kept).
    void fetchComments(bool force, Marking marking);
    // Galvo may or may not hold marks sent on these albums: the open one's
    // comments are fetched again and shown as Galvo holds them, without
    // marking them anew (that would send the lost marks again unasked).
    void askMarksAgain(const QSet<qint64>& albums);

    // Each reply is handed the album its request was sent for.
    void SocketGalvoGetComments_Done(const SameAlbum& sentFor, const std::weak_ptr<Spread>& spread,
                                     const QString& reply, Marking marking);
    void SocketAddComment_Done(const SameAlbum& sentFor, const std::weak_ptr<Spread>& spread, const QString& reply);
    void SocketGetApproval_Done(const SameAlbum& sentFor, const QString& reply);
    void SocketSetApproval_Done(const SameAlbum& sentFor, const QString& reply);

    FeedbackViewer* m_viewer = nullptr;
    ProgressWheel* m_wheel = nullptr;
    WQRectangle* m_band = nullptr;
    VQCheckBox* m_approval = nullptr;
    VQCheckBox* m_showFilename = nullptr;
    WQButton* m_button2 = nullptr;
    ZSRadioBox* m_radio = nullptr;
    WQRectangle* m_commentBand = nullptr;
    ZSButtonPicture* m_send = nullptr;
    QLineEdit* m_comment1 = nullptr;
    QLineEdit* m_comment = nullptr;
    WQRectangle* m_cover = nullptr;
    ControlAnchors* m_anchors = nullptr;

    // One client per kind of request; a new request of a kind abandons the
    // one still out, whose reply then reaches nobody.
    QPointer<HttpCURLSMBS> m_socketGetComments;
    QPointer<HttpCURLSMBS> m_socketAddComment;
    QPointer<HttpCURLSMBS> m_socketSetApproval;
    QPointer<HttpCURLSMBS> m_socketGetApproval;

    // The read marks of the spreads shown, on their way to Galvo.
    ReadMarkPosts* m_readMarks = nullptr;
    bool m_sending = false;
    // A comment whose post went unanswered, until the spread's comments
    // fetched again say whether it went.
    QString m_unsureComment;
    int m_loads = 0;
};
