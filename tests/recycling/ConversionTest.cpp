#include "RecyclingFixture.h"

namespace scoop::recyclingtest {
namespace {

// The intake, an item container template with its animation, and a stack under a money spot.
class ConversionTest : public RecyclingTest {
protected:
    void SetUp() override {
        RecyclingTest::SetUp();
        Node* recycler = MakeNode("Recycler");
        intake = MakeNode("Intake", recycler);
        intake->SetPosition(Vec3{4.0f, 1.0f, 0.0f});
        riding = MakeTemplate("RidingNote");
        noteTemplate = MakeTemplate("Note");
        spot = MakeNode("MoneySpot");
        spot->SetPosition(Vec3{20.0f, 0.0f, 0.0f});
        startPoint = MakeNode("StPoint", recycler);
        startPoint->SetPosition(Vec3{10.0f, 2.0f, 0.0f});
        stack = recycler->AddComponent<StackSystem>();
        stack->parent = spot;
        stack->money = noteTemplate;
        stack->StPoint = startPoint;
        intakeSpot = intake->AddComponent<GetSpotController>();
        intakeSpot->startPosition = intake;
        intakeSpot->itemContainer = MakeItemContainerTemplate(riding);
        intakeSpot->ss = stack;
    }

    Node* Arrive(const std::string& name, Vec3 offset = Vec3{0.0f}) {
        Node* piece = MakeNode(name, intake);
        piece->tag = "Garbage";
        piece->SetPosition(intake->Position() + offset);
        return piece;
    }

    int Containers() const {
        int n = 0;
        for (int i = 0; i < intake->ChildCount(); ++i) n += intake->GetChild(i)->GetComponent<Convertor>() ? 1 : 0;
        return n;
    }

    // Where the note's flight ends: its stand-in target's position relative to the spot.
    Vec3 CellOf(Node* note) const {
        auto* mover = note->GetComponent<BezierMover>();
        EXPECT_NE(mover, nullptr);
        if (!mover || !mover->_target) return Vec3{-999.0f};
        return mover->_target->Position() - spot->Position();
    }

    Node* intake = nullptr;
    Node* riding = nullptr;
    Node* noteTemplate = nullptr;
    Node* spot = nullptr;
    Node* startPoint = nullptr;
    StackSystem* stack = nullptr;
    GetSpotController* intakeSpot = nullptr;
};

TEST_F(ConversionTest, EveryFourthPieceGivesTheFeedback) {
    LogCapture log;
    getTrash->pitch = 1.5f;
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        Arrive("Piece" + std::to_string(n));
        Frames(1);
        const int expected = n / 4;
        EXPECT_EQ(log.Count("Im count"), expected);
        EXPECT_EQ(bridge->Count("vibrate"), expected);
        EXPECT_EQ(intakeSpot->counter, n % 4 == 0 ? 3 : 3 - n % 4);
    }
    EXPECT_EQ(Containers(), 9);
    EXPECT_THAT(bridge->Lines(), ::testing::Contains("vibrator.vibrate(15)"));
}

// The lowered pick-up sound belongs to the game controller's sound players.
TEST_F(ConversionTest, TheFeedbackPlaysThePickUpSoundLowered) {
    getTrash->pitch = 1.5f;
    for (int n = 0; n < 4; ++n) Arrive("Piece" + std::to_string(n));
    Frames(4);
    ASSERT_EQ(audio->CountOf("GetTrash"), 1);
    EXPECT_FLOAT_EQ(getTrash->pitch, 1.5f - 0.15f);
}

TEST_F(ConversionTest, PiecesAreWrappedOneIndexAtATimeAsTheyMoveUp) {
    Node* a = Arrive("A");
    Node* b = Arrive("B");
    Node* c = Arrive("C");
    Node* d = Arrive("D");
    Frames(1);
    // Taking A moves B into index 0, so C is the next one looked at in this frame.
    EXPECT_EQ(a->Parent()->Parent(), intake);
    EXPECT_EQ(c->Parent()->Parent(), intake);
    EXPECT_EQ(b->Parent(), intake);
    EXPECT_EQ(d->Parent(), intake);
    Frames(1);
    EXPECT_NE(b->Parent(), intake);
    EXPECT_EQ(d->Parent(), intake);
    Frames(1);
    EXPECT_NE(d->Parent(), intake);
    auto* animator = a->Parent()->GetComponent<Animator>();
    EXPECT_TRUE(animator->CurrentStateIs("ItemRecycle"));
    EXPECT_EQ(a->Parent()->GetComponent<Convertor>()->stackSystem.Get(), stack);
}

TEST_F(ConversionTest, APieceFurtherThanATenthStaysUntouched) {
    Node* near = Arrive("Near", Vec3{0.1f, 0.0f, 0.0f});
    Node* far = Arrive("Far", Vec3{0.0f, 0.0f, 0.11f});
    Frames(3);
    EXPECT_NE(near->Parent(), intake);
    EXPECT_EQ(far->Parent(), intake);
    far->SetPosition(intake->Position());
    Frames(1);
    EXPECT_NE(far->Parent(), intake);
}

TEST_F(ConversionTest, ContainerShowsANoteThenTurnsIntoOneStackNote) {
    Node* piece = Arrive("Piece");
    Frames(1);
    Node* container = piece->Parent();
    Ref<Node> containerRef = container;
    Ref<Node> pieceRef = piece;
    // Convert at 0.2 s: a note rides with the piece.
    Frames(14);
    ASSERT_TRUE(containerRef);
    ASSERT_EQ(container->ChildCount(), 2);
    EXPECT_EQ(container->GetChild(1)->name, "RidingNote");
    EXPECT_EQ(spot->ChildCount(), 0);
    // MoveToStack at 0.5 s: one stack note; the container goes with the piece and its note.
    Frames(20);
    EXPECT_FALSE(containerRef);
    EXPECT_FALSE(pieceRef);
    ASSERT_EQ(spot->ChildCount(), 1);
    EXPECT_EQ(spot->GetChild(0)->name, "Note");
    EXPECT_EQ(CellOf(spot->GetChild(0)), stack->pos[1]);
}

// The container is removed at the end of the frame: a second MoveToStack before then must
// not add a second note.
TEST_F(ConversionTest, OnePieceGivesExactlyOneNote) {
    Node* piece = Arrive("Piece");
    Frames(1);
    auto* convertor = piece->Parent()->GetComponent<Convertor>();
    convertor->MoveToStack();
    convertor->MoveToStack();
    EXPECT_FALSE(piece->Parent()->GetComponent<Animator>()->Enabled());
    Frames(1);
    EXPECT_EQ(spot->ChildCount(), 1);
}

TEST_F(ConversionTest, StackCellsFillTheGroundLayerFromCellOneThenLayersOfNine) {
    struct Case {
        int note;
        int cell;
        float height;
    };
    const Case cases[] = {{1, 1, 0.0f}, {7, 7, 0.0f},  {8, 8, 0.0f},  {9, 0, 0.4f},
                          {10, 1, 0.4f}, {17, 8, 0.4f}, {18, 0, 0.8f}, {27, 0, 1.2f}};
    std::vector<Vec3> cells;
    for (int n = 1; n <= 27; ++n) cells.push_back(stack->GetPosition()->LocalPosition());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const Vec3 cell = stack->pos[static_cast<size_t>(c.cell)];
        EXPECT_EQ(cells[static_cast<size_t>(c.note - 1)], Vec3(cell.x, c.height, cell.z));
    }
}

TEST_F(ConversionTest, NotesAddedInLaterFramesTakeTheNextCells) {
    for (int n = 0; n < 3; ++n) {
        stack->AddMoney();
        Frames(1);
    }
    ASSERT_EQ(spot->ChildCount(), 3);
    EXPECT_EQ(CellOf(spot->GetChild(0)), stack->pos[1]);
    EXPECT_EQ(CellOf(spot->GetChild(1)), stack->pos[2]);
    EXPECT_EQ(CellOf(spot->GetChild(2)), stack->pos[3]);
    auto* mover = spot->GetChild(0)->GetComponent<BezierMover>();
    EXPECT_EQ(mover->_stage, 3);
}

// The cell of a note stays a child until the frame ends, so a second note in the same frame
// skips a cell, and the next frame's note takes that same cell again.
TEST_F(ConversionTest, TwoNotesInOneFrameShareACellWithTheNextOne) {
    stack->AddMoney();
    stack->AddMoney();
    EXPECT_EQ(spot->ChildCount(), 4);  // two notes and their two cells until the frame ends
    Frames(1);
    EXPECT_EQ(spot->ChildCount(), 2);
    stack->AddMoney();
    Frames(1);
    ASSERT_EQ(spot->ChildCount(), 3);
    EXPECT_EQ(CellOf(spot->GetChild(0)), stack->pos[1]);
    EXPECT_EQ(CellOf(spot->GetChild(1)), stack->pos[3]);
    EXPECT_EQ(CellOf(spot->GetChild(2)), stack->pos[3]);
}

TEST_F(ConversionTest, NoteReleasedInFlightFreesItsPlaceForTheNextCell) {
    stack->AddMoney();
    Frames(1);
    Node* first = spot->GetChild(0);
    first->SetParent(nullptr);  // the money spot takes it while it still flies
    stack->AddMoney();
    Frames(1);
    ASSERT_EQ(spot->ChildCount(), 1);
    EXPECT_EQ(CellOf(spot->GetChild(0)), stack->pos[1]);
}

TEST_F(ConversionTest, NoteStartsAtTheStartPointAndLiesUnderTheSpot) {
    stack->AddMoney();
    Node* note = spot->GetChild(spot->ChildCount() - 1);
    EXPECT_EQ(note->Parent(), spot);
    auto* mover = note->GetComponent<BezierMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->moving);
}

TEST_F(ConversionTest, ShortLayoutTableIsReportedOnceInsteadOfReadPastItsEnd) {
    stack->pos.resize(4);
    LogCapture log;
    for (int n = 0; n < 14; ++n) stack->GetPosition();
    EXPECT_EQ(log.Count("StackSystem: pos has 4 cells; the stack needs 9"), 1);
    // The fourteenth cell would be cell 5 of the second layer.
    EXPECT_EQ(spot->GetChild(13)->LocalPosition(), Vec3(0.0f, 0.4f, 0.0f));
    EXPECT_EQ(spot->GetChild(9)->LocalPosition(), stack->pos[1] + Vec3(0.0f, 0.4f, 0.0f));
}

TEST_F(ConversionTest, RecalculatePositionLaysNotesOnThreeByThreeLayers) {
    stack->modifier = 2.0f;
    stack->upModifier = 0.5f;
    for (int n = 0; n < 11; ++n) MakeNode("N" + std::to_string(n), spot);
    stack->recalculatePosition();
    const Vec3 expected[] = {{0, 0, 0},  {2, 0, 0},  {0, 0, 2},   {0, 0, -2},  {-2, 0, 0}, {-2, 0, 2},
                             {2, 0, -2}, {-2, 0, -2}, {2, 0, 2}, {0, 0.5f, 0}, {2, 0.5f, 0}};
    for (int n = 0; n < 11; ++n) EXPECT_EQ(spot->GetChild(n)->LocalPosition(), expected[n]) << n;
}

}  // namespace
}  // namespace scoop::recyclingtest
