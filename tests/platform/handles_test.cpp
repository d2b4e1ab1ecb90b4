// The owners of toolkit handles: a source removed exactly once, a widget destroyed with its
// owner, references counted as they were taken.
#include "platform/handles.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <utility>

#include "platform/sourceid.h"
#include "tests/platform/gtk_fixture.h"

namespace {

class HandlesTest : public GtkTest {};

gboolean CountAndStop(gpointer data) {
  ++*static_cast<int*>(data);
  return FALSE;
}

struct Ending {
  SourceId id;
  int runs = 0;
};

// A source that ends itself lets its owner go first, as the layer's one-shot sources do.
gboolean EndItself(gpointer data) {
  auto* self = static_cast<Ending*>(data);
  self->id.Release();
  ++self->runs;
  return FALSE;
}

}  // namespace

TEST_F(HandlesTest, ASourceIsRemovedByItsOneOwnerOnly) {
  int runs = 0;
  {
    SourceId owner(g_timeout_add(1, CountAndStop, &runs));
    SourceId moved = std::move(owner);
    EXPECT_FALSE(owner);
    EXPECT_TRUE(moved);
  }  // removed once: a second removal of the id would log a critical warning
  int later = 0;
  SourceId witness(g_timeout_add(30, CountAndStop, &later));
  ASSERT_TRUE(PumpUntil([&] { return later == 1; }));
  witness.Release();
  EXPECT_EQ(runs, 0);

  // Giving an owner a new source removes the one it had.
  SourceId owner(g_timeout_add(1, CountAndStop, &runs));
  owner = SourceId(g_timeout_add(1, CountAndStop, &later));
  ASSERT_TRUE(PumpUntil([&] { return later == 2; }));
  owner.Release();
  EXPECT_EQ(runs, 0);

  // A source that has ended is not removed again when its owner goes.
  auto ending = std::make_unique<Ending>();
  ending->id = SourceId(g_idle_add(EndItself, ending.get()));
  ASSERT_TRUE(PumpUntil([&] { return ending->runs == 1; }));
  ending.reset();
}

TEST_F(HandlesTest, AWidgetOwnerTakesTheFloatingReferenceAndDestroysTheWidget) {
  GtkWidget* box = gtk_vbox_new(FALSE, 0);
  WidgetRef container = WidgetRef::RefSink(box);
  EXPECT_FALSE(g_object_is_floating(box));
  GtkWidget* label = gtk_label_new("LKPR");
  gpointer gone = label;
  g_object_add_weak_pointer(G_OBJECT(label), &gone);
  WidgetRef child = WidgetRef::RefSink(label);
  gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
  EXPECT_EQ(gtk_widget_get_parent(label), box);
  child.reset();  // the container let go of it as well: nothing keeps it
  EXPECT_EQ(gone, nullptr);
  EXPECT_EQ(gtk_container_get_children(GTK_CONTAINER(box)), nullptr);
}

TEST_F(HandlesTest, AnObjectReferenceCountsAsItWasTaken) {
  GtkListStore* raw = gtk_list_store_new(1, G_TYPE_STRING);
  gpointer gone = raw;
  g_object_add_weak_pointer(G_OBJECT(raw), &gone);
  {
    ObjectRef<GtkListStore> adopted = ObjectRef<GtkListStore>::Adopt(raw);
    {
      ObjectRef<GtkListStore> second = ObjectRef<GtkListStore>::Ref(raw);
      EXPECT_EQ(G_OBJECT(raw)->ref_count, 2u);
    }
    EXPECT_EQ(G_OBJECT(raw)->ref_count, 1u);
    ObjectRef<GtkListStore> moved = std::move(adopted);
    EXPECT_EQ(G_OBJECT(raw)->ref_count, 1u);
    EXPECT_NE(gone, nullptr);
  }
  EXPECT_EQ(gone, nullptr);
}
