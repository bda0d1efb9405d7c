// Edge anchors for absolutely placed controls: a control keeps its distance to the anchored
// edges of its parent when the parent is resized (the designer geometry is the reference).
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QVector>

class QWidget;

class TAnchors : public QObject {
  public:
    enum TEdge { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

    // `DesignSize` is the parent's size at which the children's current geometries were designed.
    TAnchors(QWidget* Parent, QSize DesignSize);
    void Anchor(QWidget* Control, int Edges);

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    struct TItem {
        QWidget* Control;
        int Edges;
        QRect Design;
    };
    void Apply();

    QWidget* fParent;
    QSize fDesignSize;
    QVector<TItem> fItems;
};
