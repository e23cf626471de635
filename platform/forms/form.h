// Form: the base of the program's windows other than the main one. A form is a dialog with no
// close box: only its own buttons leave it (the title bar's close and Escape are refused, Escape
// presses the window's Cancel button when it has one). Its life is the original's:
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
// The window raises its own mouse events, Form_MouseDown, Form_MouseMove and Form_MouseUp, for
// the mouse over its background (outside its controls), with button and shift codes as the
// grid's (platform/system/mouse_codes.h) and the position in twips from its client area's
// top-left corner.
#pragma once

#include <QDialog>

namespace platform {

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

    bool loaded_ = false;
    bool unloaded_ = false;
    bool placed_ = false;
    StartUpPosition startUp_ = StartUpPosition::CenterScreen;
};

} // namespace platform
