// GlGeomSphere: the unit sphere (radius 1, centre at the origin, poles on
// the y axis) as an indexed triangle mesh in its own vertex array and
// buffers. Vertices are interleaved floats: position, then the normal and
// the texture coordinates where their locations are not -1. Triangles are
// counter-clockwise seen from outside. A change of counts rebuilds the
// buffers at the next Render, under the same GL names.
#pragma once

class GlGeomSphere {
public:
    // Counts clamped to 3..255, as by SetResolution.
    GlGeomSphere(int slices = 6, int stacks = 6);
    ~GlGeomSphere();
    GlGeomSphere(const GlGeomSphere&) = delete;
    GlGeomSphere& operator=(const GlGeomSphere&) = delete;

    // Counts clamped to 3..255; nothing changes when both equal the
    // current counts as passed.
    void SetResolution(int slices, int stacks);
    // Creates (once) and fills the GL objects; -1 leaves an attribute out.
    void InitializeAttribLocations(int posLocation, int normalLocation, int texcoordsLocation);
    void Render();
    int GetNumElements() const { return 6 * numSlices * (numStacks - 1); }
    // Vertices of the current counts; texture coordinates add a seam copy
    // of slice 0.
    int GetNumVertices(bool withTexCoords) const
    {
        return 2 + (numStacks - 1) * (withTexCoords ? numSlices + 1 : numSlices);
    }

    // Writes every vertex and index for the current counts into plain or
    // mapped memory. Offsets and stride count floats; -1 marks an absent
    // attribute.
    void FillVertexAndIndexData(float* VBOdataBuffer, unsigned int* EBOdataBuffer,
                                int vertPosOffset, int vertNormalOffset, int vertTexCoordsOffset,
                                int stride);

    // Called once no GL context will be current any more (before the
    // windowing library ends): the destructor then makes no GL call.
    void ForgetGlObjects();

    int GetNumSlices() const { return numSlices; }
    int GetNumStacks() const { return numStacks; }
    // The buffers hold a complete build of the current counts.
    bool IsUpToDate() const { return builtSlices == numSlices && builtStacks == numStacks; }
    unsigned int GetVao() const { return vao; }
    unsigned int GetVbo() const { return vbo; }
    unsigned int GetEbo() const { return ebo; }

private:
    int numSlices;
    int numStacks;
    unsigned int vao = 0;
    unsigned int vbo = 0;
    unsigned int ebo = 0;
    int builtSlices = 0;
    int builtStacks = 0;
    int posLoc = 0;
    int normalLoc = -1;
    int texcoordsLoc = -1;
};
