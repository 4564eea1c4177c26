/*
 * Turns the boxes and build settings into a 64-bit key, and reads or writes one file holding a
 * packed Detour mesh under that key. The same Hash makes the key and the checksum of the mesh
 * bytes. Loading goes from the cheapest test to the dearest: header, key, size, checksum, then
 * checkNavMeshData, which follows the indices inside the mesh. A refusal at any step returns
 * false, so the caller builds instead. Storing fills a second file and renames it over the first.
 */
#include "platform/nav/NavMeshCache.h"

#include "platform/services/Log.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace px {

namespace {

// "PXNAVMSH", then the format of this file; raise the version when the layout below changes.
constexpr char kMagic[8] = {'P', 'X', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFileVersion = 1;

// Written and read as raw bytes, so the order and width of the fields are the file's layout. The
// reserved word, stored as zero, completes the first 16 bytes so that the 64-bit fields follow
// without padding.
struct FileHeader {
    char magic[8];
    std::uint32_t version;
    std::uint32_t reserved;
    std::uint64_t key;
    std::uint64_t size;      // bytes of packed mesh after the header
    std::uint64_t checksum;  // of those bytes
};

// A 64-bit FNV-1a over the bytes, eight at a time where it can: a damaged file changes it.
class Hash {
public:
    // Twelve bytes are mixed as one 8-byte word and then four single bytes, so the result differs
    // from a plain bytewise FNV-1a. Checksums and keys in kept files depend on this grouping.
    void add(const void* bytes, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (; size >= 8; p += 8, size -= 8) {
            std::uint64_t word;
            // Copied rather than read through a cast pointer, since p need not be aligned for a
            // 64-bit read.
            std::memcpy(&word, p, 8);
            h_ = (h_ ^ word) * kPrime;
        }
        for (; size > 0; ++p, --size) h_ = (h_ ^ *p) * kPrime;
    }
    template <class T>
    void add(const T& value) {
        add(&value, sizeof value);
    }
    std::uint64_t value() const { return h_; }

private:
    static constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

std::uint64_t checksum(const unsigned char* data, std::size_t size) {
    Hash h;
    h.add(data, size);
    return h.value();
}

// The size of the packed mesh that the header's counts give, laid out as dtCreateNavMeshData does.
std::size_t packedSize(const dtMeshHeader& h) {
    // The counts must already be known not to be negative: they are widened to size_t before
    // multiplying, where -1 would become a huge number.
    return dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(sizeof(float) * 3 * std::size_t(h.vertCount)) +
           dtAlign4(sizeof(dtPoly) * std::size_t(h.polyCount)) + dtAlign4(sizeof(dtLink) * std::size_t(h.maxLinkCount)) +
           dtAlign4(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount)) +
           dtAlign4(sizeof(float) * 3 * std::size_t(h.detailVertCount)) + dtAlign4(4 * std::size_t(h.detailTriCount)) +
           dtAlign4(sizeof(dtBVNode) * std::size_t(h.bvNodeCount)) + dtAlign4(sizeof(dtOffMeshConnection) * std::size_t(h.offMeshConCount));
}

}  // namespace

std::uint64_t navMeshKey(const std::vector<NavBox>& boxes, const NavBuildSettings& s) {
    Hash h;
    // What the packed bytes depend on besides the input: the builder and Detour's layout.
    h.add(kNavBuildVersion);
    h.add(DT_NAVMESH_VERSION);
    // The sizes of these types stand for how this build lays them out; a build with 64-bit polygon
    // references, for example, gets another key than one with 32-bit references.
    h.add(sizeof(dtPolyRef));
    h.add(sizeof(dtPoly));
    h.add(sizeof(dtLink));
    h.add(sizeof(dtBVNode));
    for (float v : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope}) h.add(v);
    h.add(boxes.size());
    for (const NavBox& b : boxes) {
        // Hashed value by value, so padding inside NavBox cannot reach the key. The order of the
        // boxes counts too: the same boxes listed in another order give another key.
        for (float v : {b.centre.x, b.centre.y, b.centre.z, b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w,
                        b.halfExtents.x, b.halfExtents.y, b.halfExtents.z})
            h.add(v);
        h.add(static_cast<unsigned char>(b.walkable));
    }
    return h.value();
}

std::string checkNavMeshData(const unsigned char* data, std::size_t size) {
    if (size < sizeof(dtMeshHeader)) return "too short for a mesh header";
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC) return "not a Detour mesh";
    if (h.version != DT_NAVMESH_VERSION) return "Detour mesh version " + std::to_string(h.version);
    // With no off-mesh connections, their base index equals the polygon count, because such
    // polygons would come after the ground ones.
    if (h.x != 0 || h.y != 0 || h.layer != 0 || h.offMeshConCount != 0 || h.offMeshBase != h.polyCount)
        return "not a single tile without off-mesh links";
    // This range test has to come before packedSize and the pointer steps below, which multiply
    // these counts by the sizes of their parts.
    for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount, h.bvNodeCount})
        if (count < 0 || count > (1 << 24)) return "a count out of range in the mesh header";
    if (h.polyCount == 0 || h.detailMeshCount != h.polyCount) return "polygons and detail meshes do not match";
    // Exact equality is what lets the walk below step from part to part without testing again for
    // the end of data.
    if (packedSize(h) != size) return "its size does not match its mesh header";

    // The parts in the order dtCreateNavMeshData packs them (each is aligned to 4 bytes).
    const unsigned char* p = data + dtAlign4(sizeof(dtMeshHeader));
    // Returns where a part starts and moves p past it, rounded up to 4 bytes: a part of 10 bytes
    // moves p by 12. Parts that are not inspected still need their call, or the later ones would
    // be read from the wrong place.
    auto next = [&p](std::size_t bytes) {
        const unsigned char* at = p;
        p += dtAlign4(bytes);
        return at;
    };
    next(sizeof(float) * 3 * h.vertCount);
    const unsigned char* polys = next(sizeof(dtPoly) * h.polyCount);
    next(sizeof(dtLink) * h.maxLinkCount);
    const unsigned char* details = next(sizeof(dtPolyDetail) * h.detailMeshCount);
    next(sizeof(float) * 3 * h.detailVertCount);
    const unsigned char* tris = next(4 * std::size_t(h.detailTriCount));
    const unsigned char* nodes = next(sizeof(dtBVNode) * h.bvNodeCount);

    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, polys + i * sizeof(dtPoly), sizeof poly);
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON || poly.getType() != DT_POLYTYPE_GROUND)
            return "polygon " + std::to_string(i) + " is malformed";
        for (int k = 0; k < poly.vertCount; ++k) {
            // A neighbour is stored as its index plus one, with 0 for no neighbour, so a value
            // equal to polyCount is still valid. With DT_EXT_LINK set the value marks a tile
            // border and is no index.
            const unsigned short nei = poly.neis[k];
            if (poly.verts[k] >= h.vertCount || (!(nei & DT_EXT_LINK) && nei > h.polyCount))
                return "polygon " + std::to_string(i) + " points outside the mesh";
        }
        dtPolyDetail detail;
        std::memcpy(&detail, details + i * sizeof(dtPolyDetail), sizeof detail);
        // Base and count are added as size_t, so a large base cannot wrap round and pass the test.
        if (std::size_t(detail.vertBase) + detail.vertCount > std::size_t(h.detailVertCount) ||
            std::size_t(detail.triBase) + detail.triCount > std::size_t(h.detailTriCount))
            return "detail mesh " + std::to_string(i) + " points outside the mesh";
        // Corner numbers run first through the polygon's own vertices and then through its detail
        // vertices: 4 and 2 of them allow 0 to 5. The fourth byte of each triangle holds flags and
        // is left out.
        for (int t = 0; t < detail.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (tris[4 * (std::size_t(detail.triBase) + t) + k] >= poly.vertCount + detail.vertCount)
                    return "detail mesh " + std::to_string(i) + " has a corner outside the mesh";
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, nodes + i * sizeof(dtBVNode), sizeof node);
        // A leaf holds a polygon index. An inner node holds a negative number, the distance to
        // skip when its box is missed: -4 at node 3 leads to node 7. Landing exactly on
        // bvNodeCount is allowed, as it ends the walk.
        if (node.i >= h.polyCount || (node.i < 0 && i - node.i > h.bvNodeCount)) return "bounding volume tree out of range";
    }
    return {};
}

bool NavMeshCache::load(std::uint64_t key, NavMeshData& out) const {
    std::ifstream in(file_, std::ios::binary);
    // A file that cannot be opened counts as not kept yet, and nothing is logged.
    if (!in) return false;
    // Returns false so that each check below can log its reason and leave in one statement.
    auto rebuilt = [this](const std::string& what) {
        log().error("Navigation: the kept navigation mesh {} is damaged ({}); building it again", file_, what);
        return false;
    };
    FileHeader header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return rebuilt("shorter than its header");
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) return rebuilt("not a navigation mesh file");
    // Tested before the key and the sizes, since another format may give those fields another
    // meaning.
    if (header.version != kFileVersion) {
        log().info("Navigation: the kept navigation mesh {} has format {} (this build reads {}); building it again", file_,
                   header.version, kFileVersion);
        return false;
    }
    if (header.key != key) {
        log().info("Navigation: the kept navigation mesh {} was made for other navigation geometry or settings; building it again",
                   file_);
        return false;
    }
    // The limit, 256 MiB, is applied before the resize, so a damaged size field cannot ask for an
    // enormous block of memory.
    constexpr std::uint64_t kLargest = 256ull << 20;
    if (header.size == 0 || header.size > kLargest) return rebuilt("a mesh size of " + std::to_string(header.size) + " bytes");
    // From here on the caller's buffer is overwritten, even when a later check makes this return
    // false.
    out.resize(header.size);
    if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size())))
        return rebuilt("shorter than the " + std::to_string(header.size) + " bytes of mesh its header gives");
    if (in.peek() != std::ifstream::traits_type::eof()) return rebuilt("longer than its header gives");
    if (checksum(out.data(), out.size()) != header.checksum) return rebuilt("the checksum does not match");
    // The checksum shows only that the bytes are the ones stored; this looks at whether they form
    // a mesh whose indices stay in range.
    if (std::string why = checkNavMeshData(out.data(), out.size()); !why.empty()) return rebuilt(why);
    return true;
}

void NavMeshCache::store(std::uint64_t key, const NavMeshData& data) const {
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFileVersion;
    header.key = key;
    header.size = data.size();
    header.checksum = checksum(data.data(), data.size());
    // The temporary name differs only by its ending, so both files lie in the same folder and the
    // rename does not have to cross file systems.
    const std::string temporary = file_ + ".new";
    {
        // The stream lives in its own block so that it is closed before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // A failed open or write leaves the stream in its failed state, so this one test covers
        // them all. Returning here leaves the earlier kept file as it was.
        if (!out.flush()) {
            log().error("Navigation: cannot write the navigation mesh to {}; the next start builds it again", temporary);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file_, ec);
    if (ec) {
        log().error("Navigation: cannot keep the navigation mesh as {}: {}", file_, ec.message());
        // Reuses ec, whose message has been logged by now; a failure to remove the leftover is
        // ignored.
        std::filesystem::remove(temporary, ec);
    }
}

}  // namespace px
