// GlGeomCylinder: a closed cylinder of radius 1 around the y axis, from
// y = -1 to y = 1, with flat caps, as an indexed triangle mesh in its own
// vertex array and buffers. Vertices are interleaved floats: position, then
// the normal and the texture coordinates where their locations are not -1.
// Triangles are counter-clockwise seen from outside. A change of counts
// marks the buffers out of date; the next Render rebuilds them under the
// same GL names. When a buffer cannot be mapped nothing is written or drawn
// and the cylinder stays out of date, so the next Render tries again.
#pragma once

class GlGeomCylinder {
public:
    // Counts kept as given within 1..255; SetResolution applies the
    // minimum of 3 slices.
    GlGeomCylinder(int slices = 1, int stacks = 1, int rings = 1);
    ~GlGeomCylinder();
    GlGeomCylinder(const GlGeomCylinder&) = delete;
    GlGeomCylinder& operator=(const GlGeomCylinder&) = delete;

    // Slices clamped to 3..255, stacks and rings to 1..255; nothing changes
    // when all three equal the current counts as passed.
    void SetResolution(int slices, int stacks, int rings);
    void InitializeAttribLocations(int posLocation, int normalLocation, int texcoordsLocation);
    void Render();
    int GetNumElements() const { return 6 * numSlices * (numStacks + 2 * numRings - 1); }
    // Vertices of the current counts; texture coordinates add a seam copy
    // of the side's slice 0.
    int GetNumVertices(bool withTexCoords) const
    {
        return 2 + 2 * numSlices * numRings +
               (numStacks + 1) * (withTexCoords ? numSlices + 1 : numSlices);
    }

    void FillVertexAndIndexData(float* VBOdataBuffer, unsigned int* EBOdataBuffer,
                                int vertPosOffset, int vertNormalOffset, int vertTexCoordsOffset,
                                int stride);

    // Called once no GL context will be current any more (before the
    // windowing library ends): the destructor then makes no GL call.
    void ForgetGlObjects();

    int GetNumSlices() const { return numSlices; }
    int GetNumStacks() const { return numStacks; }
    int GetNumRings() const { return numRings; }
    bool IsUpToDate() const { return upToDate; }
    unsigned int GetVao() const { return vao; }
    unsigned int GetVbo() const { return vbo; }
    unsigned int GetEbo() const { return ebo; }

private:
    int numSlices;
    int numStacks;
    int numRings;
    unsigned int vao = 0;
    unsigned int vbo = 0;
    unsigned int ebo = 0;
    bool upToDate = false;
    int posLoc = 0;
    int normalLoc = -1;
    int texcoordsLoc = -1;
};
