/*
 * Provides the launcher window's clickable panel and its bar of link-like entries. The panel is a
 * label that takes mouse events for itself and reports a left click on release. The bar keeps one
 * button per action in a hash and rebuilds nothing: action events add, refresh or delete the
 * single button concerned, and a button's click triggers its action.
 */
#include "launcher/KOASMKWidgets.h"

#include <QAction>
#include <QActionEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

TKOAPanel::TKOAPanel(QWidget* parent) : QLabel(parent) {
    // Plain text keeps markup characters in a caption from being interpreted.
    setTextFormat(Qt::PlainText);
    // Without this the Window colour put into the palette by setColor would not be painted.
    setAutoFillBackground(true);
}

void TKOAPanel::setCaption(const QString& caption) {
    setText(caption);
}

void TKOAPanel::setColor(const QColor& color) {
    m_color = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

// A click belongs to the panel it lands on: the menu image lies on the title panel, whose click
// starts the version-up.
void TKOAPanel::mousePressEvent(QMouseEvent* event) {
    // An ignored press would go on to the parent widget; accepting it also makes the release
    // arrive here.
    event->accept();
}

void TKOAPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A press that is dragged off the panel before the release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

TKOAActionToolBar::TKOAActionToolBar(QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(0);
    setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; padding: 3px; "
                                 "text-align: left; }"
                                 "QPushButton:hover { text-decoration: underline; }"
                                 "QPushButton:disabled { color: #c0c0c0; }"));
}

void TKOAActionToolBar::actionEvent(QActionEvent* event) {
    QAction* action = event->action();
    QPushButton* entry = m_entries.value(action);
    switch (event->type()) {
    case QEvent::ActionAdded:
        entry = new QPushButton;
        entry->setFlat(true);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setFocusPolicy(Qt::NoFocus);
        // The button only forwards to the action, so the action's own handlers do the work.
        connect(entry, &QPushButton::clicked, action, &QAction::trigger);
        m_entries.insert(action, entry);
        // The action is already in actions() when this event arrives. With one entry per action,
        // its index there is also its place in the layout. Inserting gives the button its parent,
        // which must come before setVisible below, or it would appear as a window of its own.
        m_layout->insertWidget(static_cast<int>(actions().indexOf(action)), entry);
        [[fallthrough]];
    case QEvent::ActionChanged:
        entry->setText(action->iconText());
        entry->setIcon(action->icon());
        entry->setToolTip(action->toolTip());
        entry->setStatusTip(action->statusTip());
        entry->setEnabled(action->isEnabled());
        entry->setVisible(action->isVisible());
        break;
    case QEvent::ActionRemoved:
        // Deleting the button also takes it out of the layout; for an unknown action take() gives
        // null, which delete accepts.
        delete m_entries.take(action);
        break;
    default:
        break;
    }
}
