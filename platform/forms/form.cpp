/*
 * Drives a dialog's life and its fixed size. Load takes the built captions, runs Form_Load once
 * and then fixes the places. Show loads, places the window on screen once, then shows it modal
 * through the hooks or modeless. The fixed size is the design size plus the growth, in twips: it
 * is widened for the title, cut to the screen's room, optionally widened for a grid's columns, and
 * passed to FixPlaces in pixels. The close box, Escape and reject all lead only to the leave
 * command or a cancel button.
 */
#include "platform/forms/form.h"

#include "platform/forms/buttons.h"
#include "platform/forms/fixed_places.h"
#include "platform/forms/never_minimised.h"
#include "platform/forms/opener.h"
#include "platform/forms/screen_room.h"
#include "platform/forms/title_bar.h"
#include "platform/grid/flexgrid_view.h"
#include "platform/system/hooks.h"
#include "platform/system/mouse_codes.h"
#include "platform/system/twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace platform {

Form::Form(QWidget *parent) : QDialog(parent)
{
    setTitleBar();
    KeepUnminimised(*this);
}

Qt::WindowFlags DialogWindowFlags(bool closeBox)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    return flags;
}

void Form::setTitleBar()
{
    setWindowFlags(DialogWindowFlags(closeCommand_ != nullptr));
}

void Form::SetCloseCommand(QAbstractButton *command)
{
    closeCommand_ = command;
    setTitleBar();
}

void Form::SetDesignSize(int width, int height)
{
    designSize_ = QSize(width, height);
}

void Form::Grow(int width, int height)
{
    growth_ += QSize(width, height);
}

QSize Form::FixedSize() const
{
    // With no design size there is no fixed size, and fixPlaces does nothing. For example, a
    // design of 6000x4000 with a growth of 500x0 gives 6500x4000.
    return designSize_.isEmpty() ? QSize() : designSize_ + growth_;
}

// What the window lacks of the screen's room comes off its growth.
void Form::fitScreen()
{
    // The growth may go negative and eat into the design size: a fixed width of 20000 against a
    // room of 18000 takes 2000 off the growth's width.
    const QSize room = ScreenRoom();
    if (room.isEmpty())
        return;
    const QSize size = FixedSize();
    if (size.width() > room.width())
        growth_.rwidth() -= size.width() - room.width();
    if (size.height() > room.height())
        growth_.rheight() -= size.height() - room.height();
}

void Form::fixPlaces(const BuiltCaptions &built)
{
    // Setting the flag before the work means a second call returns at once, even if it comes in
    // the middle of a layout run.
    if (placesFixed_ || designSize_.isEmpty())
        return;
    placesFixed_ = true;
    // The title must show whole on the manager's title bar.
    const int titleWidth = PixelsToTwips(TitleRoom(reservedTitle_));
    // TitleRoom gives pixels, while the sizes here are twips, hence the conversion before
    // comparing.
    if (FixedSize().width() < titleWidth)
        growth_.rwidth() += titleWidth - FixedSize().width();
    fitScreen();
    const auto place = [this, &built] {
        const QSize size = FixedSize();
        FixPlaces(*this, QSize(TwipsToPixels(size.width()), TwipsToPixels(size.height())), built);
    };
    place();
    // ColumnsLack is measured on the places just fixed, so the first run must come before it. The
    // second run happens only when the growth for the columns, after the screen cut, changed the
    // size.
    if (!columnsGrid_)
        return;
    // The grid's columns take what the screen has room for.
    const QSize before = FixedSize();
    growth_.rwidth() += PixelsToTwips(std::max(0, ColumnsLack(*columnsGrid_)));
    fitScreen();
    if (FixedSize() != before)
        place();
}

void Form::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    if (reservedTitle_.isEmpty())
        reservedTitle_ = windowTitle();
    // The captions are taken before Form_Load, so the layouts run on the constructor's texts and
    // not on those read from the dossier.
    const BuiltCaptions built(*this);
    Form_Load();
    fixPlaces(built);
}

void Form::Show(ShowMode mode)
{
    if (unloaded_)
        return;
    Load();
    if (unloaded_ || isVisible())   // Form_Load may unload the window
        return;
    placeOnScreen();
    if (mode == Modal)
        hooks().showModal(this);
    else
        show();
}

void Form::Hide()
{
    hide();
}

void Form::Unload()
{
    unloaded_ = true;
    hide();
}

void Form::showEvent(QShowEvent *event)
{
    // On the path through Show both calls are no-ops, since loaded_ and placed_ already stand.
    Load();   // a window shown by Qt's own show() loads too
    placeOnScreen();
    QDialog::showEvent(event);
}

void Form::placeOnScreen()
{
    if (placed_)
        return;
    placed_ = true;
    // The window stays with the one that opened it.
    QWidget *opener = KeepWithOpener(*this);
    if (startUp_ != StartUpPosition::CenterScreen)
        return;
    // Without a size from the program, adjustSize gives the frame a size to centre. For example,
    // an area 1920 wide at x 0 and a frame 800 wide put the window at x 560.
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    QScreen *screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = frameGeometry().size();
    QDialog::move(area.x() + (area.width() - outer.width()) / 2,
                  area.y() + (area.height() - outer.height()) / 2);
}

void Form::pressCloseCommand()
{
    if (closeCommand_ && closeCommand_->isEnabled())
        closeCommand_->click();
}

void Form::closeEvent(QCloseEvent *event)
{
    // The close event is always ignored, so the window stays open unless the leave command itself
    // hides it.
    event->ignore();
    // The close box does what the window's leave command does, and only when it can.
    pressCloseCommand();
}

// Doing nothing here keeps QDialog's own ways out from hiding the window.
void Form::reject() {}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // Escape is the close box; a window without one leaves by its cancel button, if any.
        if (closeCommand_) {
            pressCloseCommand();
            return;
        }
        // Of several cancel buttons, the first that findChildren returns and that is shown and
        // enabled is the one pressed.
        for (CommandButton *button : findChildren<CommandButton *>()) {
            if (button->Cancel() && button->isVisibleTo(this) && button->isEnabled()) {
                button->click();
                return;
            }
        }
        // Escape is accepted even when nothing is pressed, so it never reaches QDialog's handler.
        return;
    }
    QDialog::keyPressEvent(event);
}

int Form::Left() const
{
    // These four read the outer frame, title bar included; ScaleWidth and ScaleHeight read the
    // inside.
    return PixelsToTwips(frameGeometry().x());
}
int Form::Top() const
{
    return PixelsToTwips(frameGeometry().y());
}
int Form::Width() const
{
    return PixelsToTwips(frameGeometry().width());
}
int Form::Height() const
{
    return PixelsToTwips(frameGeometry().height());
}

void Form::Move(int left, int top)
{
    // Switching to Manual stops placeOnScreen from centring, provided the window has not been
    // placed yet.
    startUp_ = StartUpPosition::Manual;
    QDialog::move(TwipsToPixels(left), TwipsToPixels(top));
}

int Form::ScaleWidth() const
{
    return PixelsToTwips(width());
}
int Form::ScaleHeight() const
{
    return PixelsToTwips(height());
}

void Form::SetClientSize(int width, int height)
{
    resize(TwipsToPixels(width), TwipsToPixels(height));
}

void Form::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    Form_MouseDown(MouseButtonCode(event->button()), ShiftCode(event->modifiers()),
                   PixelsToTwips(p.x()), PixelsToTwips(p.y()));
    QDialog::mousePressEvent(event);
}

void Form::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // A move reports the buttons held down, while a press or a release reports the single button
    // that changed.
    Form_MouseMove(MouseButtonCode(event->buttons()), ShiftCode(event->modifiers()),
                   PixelsToTwips(p.x()), PixelsToTwips(p.y()));
    QDialog::mouseMoveEvent(event);
}

void Form::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    Form_MouseUp(MouseButtonCode(event->button()), ShiftCode(event->modifiers()),
                 PixelsToTwips(p.x()), PixelsToTwips(p.y()));
    QDialog::mouseReleaseEvent(event);
}

}   // namespace platform
