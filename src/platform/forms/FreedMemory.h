#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace forms {

// Hands the memory the program has freed back to the system, after a
// window let go of a large amount at once (the cells of a large report).
// The allocator keeps freed blocks for reuse otherwise, so that every run
// of such a report would leave the program larger than before.
void return_freed_memory();

// Large blocks (a picture decoded whole) are mapped apart from the heaps
// and given back the moment they are freed, and every heap gives back its
// free top; each thread keeps a heap of its own, so that the picture
// decoders and the windows' thread never wait for each other's. Left to
// itself, the allocator would take the largest block freed so far as the
// size to map apart from then on: a heap that a large picture grew would
// keep that much for good, for each decoding thread.
void map_large_blocks_apart();

// Blocks at least this large are worth the walk over the free memory.
constexpr std::size_t kLargeRelease = std::size_t { 8 } << 20;

// Something let go of apart from the windows' thread.
class Discarded {
public:
    virtual ~Discarded() = default;
};

// Frees what `discarded` holds on a thread of its own, so that letting go
// of millions of small blocks (the nodes of a tree of a whole register)
// never holds the windows, and, when it was large, hands the memory back
// to the system once it is freed. The object must be reachable by nothing
// else: the thread frees it while the windows go on. Program end waits for
// what was handed over.
void discard_apart(std::unique_ptr<Discarded> discarded, bool large);

template<typename T>
void discard_apart(T held, bool large)
{
    struct Held : Discarded {
        explicit Held(T&& value)
            : value(std::move(value))
        {
        }
        T value;
    };
    discard_apart(std::unique_ptr<Discarded>(std::make_unique<Held>(std::move(held))), large);
}

// return_freed_memory on the thread of discard_apart, once what it was
// handed so far is freed: walking millions of freed blocks would hold the
// windows, and blocks still being freed would only be walked again.
void return_freed_memory_apart();

// Returns once everything handed to discard_apart so far is freed, and the
// memory handed back that return_freed_memory_apart asked for.
void wait_for_discarded();

}
