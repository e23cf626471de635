// Form: the base of the program's windows other than the main one. A form is a dialog whose title
// bar offers only what the window does: no minimise or maximise button, and a close box only when
// the window names its leave command (SetCloseCommand); the close box then presses that command.
// Without one the title bar's close is refused and only the window's own buttons leave it. Escape
// does what the close box does; a window without a close box (the login) leaves on Escape by its
// Cancel button when it has one. A window shown is kept with the window that opened it
// (platform/forms/opener.h), and one that the window manager minimises all the same comes back
// at once (platform/forms/never_minimised.h). Its life is the original's:
//
//   - Load: the subclass's constructor builds the controls; Form_Load() runs once, before the
//     window is first shown (or at Load(), for a caller that fills controls before showing);
//   - Show(Modal) goes through platform::hooks().showModal and returns when the window hides,
//     Show(Modeless) returns at once;
//   - Hide() hides the window and keeps everything it holds;
//   - Unload() hides it for good: it will not show again and its timers stop.
//
// The caller owns each load of a window: it creates the object (in its scope or a unique_ptr),
// shows it and destroys it when Show returns, which is the unload by the caller. A window that
// unloads itself from one of its handlers calls Unload(); its owner destroys it afterwards, so
// a handler never deletes the object it runs in. Showing the window again means a new object:
// what a window must keep from one load to the next (the original's window-level variables that
// survive an unload) is a static member of its class.
//
// Sizes and positions are in twips (platform/system/twips.h). A window opens centred on the
// screen unless the caller moves it first.
//
// Fixed size and places. A window gives its inside size in its constructor (SetDesignSize: the
// size it was designed at, fixed in its code, never one measured from its texts) and, in
// Form_Load, what it adds on a large screen (Grow). Once Form_Load has run, the window
// takes that size for good and its layouts are run once and fixed (platform/forms/fixed_places.h):
// give the room a window's growth rules give to a control through the layouts' stretch factors.
// A window narrower than its title bar needs (platform/forms/title_bar.h) is widened to it: to
// the title its constructor gave, or the one it reserves room for (ReserveTitle), never to one
// its load made from the dossier. A window never opens larger than the screen's room
// (platform/forms/screen_room.h): what it lacks comes off its growth, and a window that asks for
// it (GrowForColumns) widens, within that room, until its grid shows every column. The places
// never depend on the dossier (platform/forms/fixed_places.h). From then on a control keeps its
// place and size whatever the window shows; a hidden control keeps its room, empty.
//
// The window raises its own mouse events, Form_MouseDown, Form_MouseMove and Form_MouseUp, for
// the mouse over its background (outside its controls), with button and shift codes as the
// grid's (platform/system/mouse_codes.h) and the position in twips from its client area's
// top-left corner.
#pragma once

#include <QDialog>
#include <QSize>

class QAbstractButton;

namespace platform {

class BuiltCaptions;
class FlexGridView;

// The title bar of every dialog of the program: a caption, never a minimise or maximise button,
// and a close box only for a window whose close box presses its own leave command.
Qt::WindowFlags DialogWindowFlags(bool closeBox);

class Form : public QDialog {
    Q_OBJECT
public:
    enum ShowMode { Modeless = 0, Modal = 1 };
    enum class StartUpPosition { Manual, CenterScreen };

    explicit Form(QWidget *parent = nullptr);

    // Runs Form_Load() unless it has run already.
    void Load();
    void Show(ShowMode mode = Modal);
    void Hide();
    void Unload();
    // Loaded and not unloaded yet.
    bool IsLoaded() const { return loaded_ && !unloaded_; }

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &caption) { setWindowTitle(caption); }

    StartUpPosition StartUp() const { return startUp_; }
    void SetStartUp(StartUpPosition position) { startUp_ = position; }
    // Outer edges of the window on the screen, in twips.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    // Places the window's top-left corner; it then opens there, not centred.
    void Move(int left, int top);
    // Inside of the window, in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;
    void SetClientSize(int width, int height);

    // The window's inside size before growth, in twips; its places are fixed at load.
    void SetDesignSize(int width, int height);
    // Adds to the design size, in twips (the growth rules on a large screen); in Form_Load.
    void Grow(int width, int height);
    // Widens the window, within the screen's room, until `grid` shows every column without a
    // sideways scroll; in Form_Load, with the columns' widths set.
    void GrowForColumns(FlexGridView *grid) { columnsGrid_ = grid; }
    // The title the window's width leaves room for, when its load adds to its caption texts
    // read from the dossier; in the constructor. By default the constructor's caption.
    void ReserveTitle(const QString &title) { reservedTitle_ = title; }
    // The fixed inside size in twips (design and growth); empty for a window that gives none.
    QSize FixedSize() const;
    // The places are fixed: the window has loaded with a design size.
    bool PlacesFixed() const { return placesFixed_; }

    // The window's own leave command: the title bar then shows a close box that presses it.
    // Call it in the constructor, before the window is first shown.
    void SetCloseCommand(QAbstractButton *command);
    QAbstractButton *CloseCommand() const { return closeCommand_; }

protected:
    // What the window does when it loads; runs once.
    virtual void Form_Load() {}
    virtual void Form_MouseDown(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void Form_MouseMove(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void Form_MouseUp(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void reject() override;   // the dialog's own way out, refused

private:
    void placeOnScreen();
    // Presses the leave command when the window has one that is enabled.
    void pressCloseCommand();
    void fixPlaces(const BuiltCaptions &built);
    void fitScreen();
    void setTitleBar();

    bool loaded_ = false;
    bool unloaded_ = false;
    bool placed_ = false;
    StartUpPosition startUp_ = StartUpPosition::CenterScreen;
    QSize designSize_;     // twips
    QSize growth_{0, 0};   // twips
    QString reservedTitle_;
    FlexGridView *columnsGrid_ = nullptr;
    bool placesFixed_ = false;
    QAbstractButton *closeCommand_ = nullptr;
};

}   // namespace platform
