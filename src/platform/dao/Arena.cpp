/*
 * Cuts pieces off the newest block and opens another when a request does not fit, leaving the old
 * block's tail unused. Blocks go back together through release, which offers those of exactly 2 MB
 * to a mutex-guarded list shared by all arenas, where new_block looks first.
 */
#include "platform/dao/Arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

namespace dao::detail {

namespace {

constexpr std::size_t kHugePage = std::size_t { 2 } << 20;
constexpr std::size_t kSpareLimit = 32; // 64 MB kept at most

// Free 2 MB blocks, given back when the program ends.
struct SpareBlocks : std::vector<char*> {
    SpareBlocks() = default;
    SpareBlocks(const SpareBlocks&) = delete;
    SpareBlocks& operator=(const SpareBlocks&) = delete;
    ~SpareBlocks()
    {
        for (char* block : *this)
            std::free(block);
    }
};

std::mutex g_spare_mutex;
SpareBlocks g_spare;

std::size_t round_up(std::size_t size, std::size_t to)
{
    // Whole-number division drops the excess: 13 rounded up to 8 gives 20 / 8 * 8 = 16.
    return (size + to - 1) / to * to;
}

char* take_spare()
{
    std::lock_guard lock(g_spare_mutex);
    if (g_spare.empty())
        return nullptr;
    char* block = g_spare.back();
    g_spare.pop_back();
    return block;
}

bool keep_spare(char* block)
{
    std::lock_guard lock(g_spare_mutex);
    if (g_spare.size() >= kSpareLimit)
        return false;
    g_spare.push_back(block);
    return true;
}

char* new_block(std::size_t size)
{
    if (size == kHugePage)
        if (char* spare = take_spare())
            return spare;
    // aligned_alloc wants a size that is a multiple of the alignment, which allocate ensures by
    // rounding first.
    void* block = size >= kHugePage ? std::aligned_alloc(kHugePage, size) : std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    // Only a hint: the result is ignored, since the block works with ordinary pages too.
    if (size >= kHugePage)
        ::madvise(block, size, MADV_HUGEPAGE);
    return static_cast<char*>(block);
}

}

Arena::~Arena()
{
    release();
}

Arena::Arena(Arena&& other) noexcept
    : m_blocks(std::exchange(other.m_blocks, {}))
    , m_next(std::exchange(other.m_next, nullptr))
    , m_left(std::exchange(other.m_left, 0))
    , m_block_size(other.m_block_size)
{
}

Arena& Arena::operator=(Arena&& other) noexcept
{
    if (this != &other) {
        release();
        m_blocks = std::exchange(other.m_blocks, {});
        m_next = std::exchange(other.m_next, nullptr);
        m_left = std::exchange(other.m_left, 0);
        m_block_size = other.m_block_size;
    }
    return *this;
}

// m_next and m_left keep their old values, so a caller must overwrite them or end the arena's
// life.
void Arena::release() noexcept
{
    for (const Block& block : m_blocks)
        if (block.size != kHugePage || !keep_spare(block.memory))
            std::free(block.memory);
    m_blocks.clear();
}

char* Arena::allocate(std::size_t size)
{
    size = round_up(size, 8);
    if (size > m_left) {
        // In a fresh arena a request of 100000 bytes gets a block of just that size, and the next
        // size doubles from 65536 to 131072; a request of 3 MB gets 4 MB.
        std::size_t block_size = std::max(m_block_size, size);
        if (block_size >= kHugePage)
            block_size = round_up(block_size, kHugePage);
        m_blocks.push_back({ new_block(block_size), block_size });
        m_next = m_blocks.back().memory;
        m_left = block_size;
        m_block_size = std::min(m_block_size * 2, kHugePage);
    }
    char* place = m_next;
    m_next += size;
    m_left -= size;
    return place;
}

}
