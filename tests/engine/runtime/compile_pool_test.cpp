// Engine objects come from a block pool: objects of every size survive
// being made on one thread and freed on another, also after the thread
// that made them ended; and the remembered type tests answer as
// dynamic_cast does.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_idesignator.h"
#include "engine/runtime/fs_iexpression.h"
#include "engine/runtime/fs_iitemlist.h"
#include "engine/runtime/fs_iitemlist_pool.h"
#include "engine/runtime/fs_iproc.h"
#include "engine/runtime/fs_istatements.h"

namespace kx {
namespace {

// An object of N bytes of payload that checks its payload is still its
// own when it goes.
template <std::size_t N>
class Sized : public TfsItemList {
 public:
  explicit Sized(unsigned char fill) : fill_(fill) { std::memset(bytes_, fill, N); }
  ~Sized() override {
    for (unsigned char b : bytes_) {
      if (b != fill_) ++corrupted;
    }
  }
  static inline int corrupted = 0;

 private:
  unsigned char fill_;
  unsigned char bytes_[N];
};

std::vector<std::unique_ptr<TfsItemList>> MakeMany(int rounds, unsigned char fill) {
  std::vector<std::unique_ptr<TfsItemList>> made;
  for (int i = 0; i < rounds; ++i) {
    made.push_back(std::make_unique<Sized<1>>(fill));
    made.push_back(std::make_unique<Sized<100>>(fill));
    made.push_back(std::make_unique<Sized<300>>(fill));
    made.push_back(std::make_unique<Sized<fs_pool::kMaxPooledSize>>(fill));  // beyond the pool
  }
  return made;
}

int Corrupted() {
  return Sized<1>::corrupted + Sized<100>::corrupted + Sized<300>::corrupted +
         Sized<fs_pool::kMaxPooledSize>::corrupted;
}

TEST(ObjectPoolTest, ObjectsMadeOnOneThreadCanBeFreedOnAnother) {
  std::vector<std::unique_ptr<TfsItemList>> fromThread;
  std::thread maker([&] { fromThread = MakeMany(3000, 0xA5); });
  maker.join();  // the maker's cache went to the depot
  // Made here while those are alive: the blocks must not overlap.
  std::vector<std::unique_ptr<TfsItemList>> fromHere = MakeMany(3000, 0x5A);
  std::thread freer([&] { fromThread.clear(); });
  freer.join();
  std::vector<std::unique_ptr<TfsItemList>> again = MakeMany(3000, 0x33);
  fromHere.clear();
  again.clear();
  EXPECT_EQ(Corrupted(), 0);
}

TEST(ObjectPoolTest, ManyShortThreadsReuseWhatTheOthersLeft) {
  for (int t = 0; t < 50; ++t) {
    std::thread([t] { MakeMany(20, static_cast<unsigned char>(t)); }).join();
  }
  EXPECT_EQ(Corrupted(), 0);
}

// Threads that end at random points leave pieces of slab of every size
// behind; later threads take them up for objects of any size, while
// objects of other threads stay alive around them.
TEST(ObjectPoolTest, PiecesLeftByEndingThreadsServeEverySize) {
  std::vector<std::unique_ptr<TfsItemList>> alive;
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int round = 0; round < 60; ++round) {
    const unsigned count = next() % 700;
    const unsigned char fill = static_cast<unsigned char>(round);
    std::vector<unsigned> kinds;
    for (unsigned i = 0; i < count; ++i) kinds.push_back(next() % 4);
    std::vector<std::unique_ptr<TfsItemList>> made;
    std::thread([&] {
      for (unsigned kind : kinds) {
        switch (kind) {
          case 0: made.push_back(std::make_unique<Sized<1>>(fill)); break;
          case 1: made.push_back(std::make_unique<Sized<100>>(fill)); break;
          case 2: made.push_back(std::make_unique<Sized<300>>(fill)); break;
          default: made.push_back(std::make_unique<Sized<460>>(fill)); break;
        }
      }
    }).join();
    // Keep every third alive until the end; free the rest here.
    for (std::size_t i = 0; i < made.size(); ++i) {
      if (i % 3 == 0) alive.push_back(std::move(made[i]));
    }
    made.clear();
  }
  alive.clear();
  EXPECT_EQ(Corrupted() + Sized<460>::corrupted, 0);
}

// A thread's frees and allocations after its cache went to the depot (in
// thread-local destructors that run behind the pool's own) go through the
// depot's lists, which keep each ending thread's list as a chain of its
// own: blocks from several chains and single ones must all be handed out
// once, also to later threads that take chains whole.
struct LateWork {
  std::vector<std::unique_ptr<TfsItemList>> toFree;
  std::vector<std::unique_ptr<TfsItemList>>* keep = nullptr;
  unsigned char fill = 0;
  ~LateWork() {
    toFree.clear();  // single blocks into the depot
    if (keep) {
      std::vector<std::unique_ptr<TfsItemList>> late = MakeMany(200, fill);  // taken from its chains
      for (auto& object : late) keep->push_back(std::move(object));
    }
  }
};

TEST(ObjectPoolTest, FreesAfterAThreadsCacheWentServeEveryLaterThread) {
  std::vector<std::unique_ptr<TfsItemList>> kept;
  for (int t = 0; t < 8; ++t) {
    std::thread([&kept, t] {
      thread_local LateWork late;  // made before the pool is first used here
      late.fill = static_cast<unsigned char>(0x40 + t);
      late.keep = &kept;
      late.toFree = MakeMany(300, late.fill);
      MakeMany(500, late.fill);  // freed here: the thread's lists grow
    }).join();
    // Each ending thread left chains; this thread takes some of them.
    for (auto& object : MakeMany(100, static_cast<unsigned char>(0x80 + t))) kept.push_back(std::move(object));
  }
  kept.clear();
  EXPECT_EQ(Corrupted(), 0);
}

TEST(ObjectCastTest, AnswersAsDynamicCastDoes) {
  TfsScript script;
  std::vector<std::unique_ptr<TfsCustomVariable>> items;
  items.push_back(std::make_unique<TfsVariable>("v", fvtInt, "Integer"));
  items.push_back(std::make_unique<TfsStringVariable>("s", fvtString, "String"));
  items.push_back(std::make_unique<TfsParamItem>("p", false, false, "Integer", fvtInt));
  items.push_back(std::make_unique<TfsTypeVariable>("T", fvtInt, "Integer"));
  items.push_back(std::make_unique<TfsProcVariable>("R", false, &script, "", fvtInt));
  items.push_back(std::make_unique<TfsDesignator>(&script));
  items.push_back(std::make_unique<TfsExpression>(&script));
  // Twice over, so that the second round answers from what was remembered.
  for (int round = 0; round < 2; ++round) {
    for (const auto& item : items) {
      TfsCustomVariable* p = item.get();
      EXPECT_EQ(ObjectCast<TfsVariable>(p), dynamic_cast<TfsVariable*>(p));
      EXPECT_EQ(ObjectCast<TfsStringVariable>(p), dynamic_cast<TfsStringVariable*>(p));
      EXPECT_EQ(ObjectCast<TfsParamItem>(p), dynamic_cast<TfsParamItem*>(p));
      EXPECT_EQ(ObjectCast<TfsProcVariable>(p), dynamic_cast<TfsProcVariable*>(p));
      EXPECT_EQ(ObjectCast<TfsDesignator>(p), dynamic_cast<TfsDesignator*>(p));
      TfsItemList* asList = p;
      EXPECT_EQ(ObjectCast<TfsCustomVariable>(asList), p);
    }
  }
  EXPECT_EQ(ObjectCast<TfsVariable>(static_cast<TfsCustomVariable*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace kx
