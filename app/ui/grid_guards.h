// Scoped guards of the grid windows. A handler that rebuilds or changes its grid holds them for
// the time of the work; whatever happens, an error included, the window's GridReady and the
// grid's Redraw are put back when the guard ends, so no error leaves a grid that ignores clicks
// or never paints again.
//
//   void MyList::FillList()
//   {
//       app::ui::GridBusy busy(GridReady);    // clicks, cell entries and the wheel do nothing
//       app::ui::RedrawOff frozen(*Mg);       // one paint at the end, not one per cell
//       ...fill the rows...
//   }                                         // GridReady True, Redraw as it was
//
//   void MyList::Mg_Click()
//   {
//       if (!GridReady)
//           return;
//       app::ui::ReentryGuard guard(clicking_);
//       if (guard.Reentered())
//           return;                           // raised by the handler's own Row/Col changes
//       ...
//   }
#pragma once

namespace platform {
class FlexGrid;
}

namespace app::ui {

// GridReady is False while the guard lives and True when it ends, error or not. A guard inside
// another one makes it True when it ends, as a handler that sets it False and True again does:
// what runs after the inner guard, within the outer one, sees a ready grid.
class GridBusy {
public:
    explicit GridBusy(bool &gridReady) : ready_(gridReady) { ready_ = false; }
    ~GridBusy() { Done(); }
    GridBusy(const GridBusy &) = delete;
    GridBusy &operator=(const GridBusy &) = delete;

    // Makes GridReady True before the scope ends (the handler's last steps need a ready grid);
    // the guard then does nothing more.
    void Done()
    {
        if (!done_)
            ready_ = true;
        done_ = true;
    }

private:
    bool &ready_;
    bool done_ = false;
};

// The grid does not paint while the guard lives; its Redraw is put back as it was after.
class RedrawOff {
public:
    explicit RedrawOff(platform::FlexGrid &grid);
    ~RedrawOff() { Done(); }
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;

    // Puts Redraw back before the scope ends; the guard then does nothing more.
    void Done();

private:
    platform::FlexGrid &grid_;
    bool previous_;
    bool done_ = false;
};

// Sets a handler's flag for the guard's life. Reentered() tells that the flag was already set:
// the handler is running below itself and returns at once; the flag is then left as it is.
class ReentryGuard {
public:
    explicit ReentryGuard(bool &running);
    ~ReentryGuard();
    ReentryGuard(const ReentryGuard &) = delete;
    ReentryGuard &operator=(const ReentryGuard &) = delete;

    bool Reentered() const { return reentered_; }

private:
    bool &running_;
    bool reentered_;
};

}   // namespace app::ui
