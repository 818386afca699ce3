// One frame of the public display's seating page with 500 seats during a vote: the vote looks
// are applied to every seat, then the whole view is drawn into a full-HD image. The goal is a
// frame well under 16 ms.
#include "rules/display/seat_look.h"
#include "rules/display/seating_view_renderer.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace murmex {
namespace {

constexpr int kSeats = 500;
const QSize kPage(1920, 1080);

// 25 rows of 20 seats: a ring with a turned square and as-Yes vote objects, like a real hall.
VrsSeatMap MakeHall() {
  VrsSeatMap seats;
  for (int n = 0; n < kSeats; ++n) {
    auto seat = std::make_unique<GEVrsSeat>(false);
    const int x = 40 + (n % 25) * 70;
    const int y = 40 + (n / 25) * 48;
    seat->SetShape(kVrsPresent, kVrsCircle);
    seat->SetXSize(kVrsPresent, 34);
    seat->SetYSize(kVrsPresent, 34);
    seat->SetXPos(kVrsPresent, x);
    seat->SetYPos(kVrsPresent, y);
    seat->SetONOutlineThickness(kVrsPresent, 2);
    seat->SetOFFOutlineThickness(kVrsPresent, 2);
    seat->SetShape(kVrsYes, kVrsSquare);
    seat->SetXSize(kVrsYes, 18);
    seat->SetXPos(kVrsYes, x + 17);
    seat->SetYPos(kVrsYes, y + 4);
    seat->SetAngle(kVrsYes, 45);
    seat->SetONColor(kVrsYes, 0x3CB43C);
    seat->SetShape(kVrsNo, ~kVrsSquare);
    seat->SetONColor(kVrsNo, 0x3232DC);
    seat->SetShape(kVrsAbstain, ~kVrsSquare);
    seat->SetONColor(kVrsAbstain, 0x1EBEF0);
    seat->Active = true;
    seats.emplace(static_cast<quint32>(n + 1), std::move(seat));
  }
  return seats;
}

void BM_DrawVoteFrame(benchmark::State& state) {
  VrsSeatMap seats = MakeHall();
  VrsBackground background;
  background.color = 0x3D332B;
  QImage frame(kPage, QImage::Format_RGB32);
  const bool antialiased = state.range(0) != 0;
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (auto& [number, seat] : seats)
      ApplyVrsVoteState(*seat, static_cast<int>((number + round) % 4), number % 97 == 0, true);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    DrawVrsView(painter, kPage, background, seats, (round & 1) != 0);
    painter.end();
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kSeats);
}
BENCHMARK(BM_DrawVoteFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"antialiased"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murmex

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
