#pragma once

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QWidget>

class QAction;
class QActionEvent;
class QMouseEvent;
class QPushButton;
class QVBoxLayout;

// A panel with a caption, a background colour and a tooltip that the window sets, reporting
// clicks; the title panel and the menu image.
class TKOAPanel : public QLabel {
    Q_OBJECT
public:
    explicit TKOAPanel(QWidget* parent = nullptr);
    QString caption() const { return text(); }
    void setCaption(const QString& caption);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_color;
};

// A vertical bar of link-style entries, one per action, left-aligned, following the action's
// entry text (its icon text), image, hint, enabled and visible state.
class TKOAActionToolBar : public QWidget {
    Q_OBJECT
public:
    explicit TKOAActionToolBar(QWidget* parent = nullptr);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QHash<QAction*, QPushButton*> m_entries;
};
