// Fcpt: the program's main window, the only one that is not modal. Menus and a toolbar over an
// empty background; it holds the working fiscal year and opens every other window.
#pragma once

#include <QMainWindow>

class QAction;
class QMenu;
class QToolBar;

namespace app {

class Fcpt : public QMainWindow {
    Q_OBJECT
public:
    explicit Fcpt(QWidget *parent = nullptr);
    ~Fcpt() override;

    // The close request of the "    Fermer" menu and of the frame's close box: true when the
    // window may unload (no working year was open).
    bool CloseRequest();

    // Menus and items, named as the program names them (tests read their state).
    QMenu *mnufic = nullptr;
    QAction *mnuexo = nullptr;
    QAction *mnusave = nullptr;
    QMenu *mnusais = nullptr;
    QAction *mnusaisd = nullptr;
    QAction *mnusaisr = nullptr;
    QAction *mnuvb = nullptr;
    QAction *mnupoint = nullptr;
    QMenu *mnuvoir = nullptr;
    QAction *mnubal = nullptr;
    QAction *mnugl = nullptr;
    QAction *mnuglvm = nullptr;
    QAction *mnuvdep = nullptr;
    QAction *mnuvrec = nullptr;
    QAction *mnuv2035 = nullptr;
    QAction *mnuimport = nullptr;
    QMenu *mnuparam = nullptr;
    QAction *mnu2035 = nullptr;
    QAction *mnuplanc = nullptr;
    QAction *mnuect = nullptr;
    QMenu *mnuenv = nullptr;
    QAction *mnusold = nullptr;
    QAction *mnurs = nullptr;
    QMenu *mnupi = nullptr;
    QAction *mnuaide = nullptr;
    QAction *mnuferm = nullptr;
    QToolBar *tlbRTF = nullptr;
    QAction *tlbOpen = nullptr;
    QAction *tlbSave = nullptr;

    // Menu actions (also reached by the toolbar keys "Open" and "Save").
    void ChooseFiscalYear();
    void Backup();
    // The key F10: opens the first menu that acts, from which the arrows reach the others.
    void OpenMenuBar();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void ApplyState();
    QAction *addItem(QMenu *menu, const QString &caption, const QString &window,
                     std::function<void()> before = {});
    QAction *windowAction(QAction *action, const QString &window);

    bool yearClosed_ = false;   // bclot of the working year, while one is open
    bool unloaded_ = false;
};

}   // namespace app
