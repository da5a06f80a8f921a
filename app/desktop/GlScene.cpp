/*
 * Draws the boxes of a draw list as shaded instances of one cube mesh. Init needs a current GL
 * context; it builds the shader program, looks up the uniforms and uploads the cube. Draw then
 * sets the view's uniforms once and, for each box, a model matrix and a colour before one draw
 * call. ViewProjection is also used by the window's overlays, so a change to it moves boxes and
 * trails together.
 */
#define GL_GLEXT_PROTOTYPES
#include "app/desktop/GlScene.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdio>

namespace fl::app {

namespace {

// The normal goes through the model matrix without an inverse transpose. That works because a
// cube's normals lie along the axes the box is scaled on, so scaling changes their length and
// normalize() restores it; a mesh with slanted normals would be lit wrongly.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(mat3(uModel) * aNormal);
    gl_Position = uViewProj * world;
}
)";

// One sun and a sky fill; fog towards the camera's background colour.
constexpr const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uEye;
uniform vec3 uFog;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec3 sun = normalize(vec3(0.35, 0.85, -0.4));
    float diffuse = max(dot(normalize(vNormal), sun), 0.0);
    float sky = 0.5 + 0.5 * normalize(vNormal).y;
    vec3 lit = uColor.rgb * (0.3 + 0.2 * sky + 0.6 * diffuse);
    float d = length(vWorld - uEye);
    float fog = 1.0 - exp(-d * uFogDensity);
    fragColor = vec4(mix(lit, uFog, clamp(fog, 0.0, 1.0)), 1.0);
}
)";

// Returns 0 on failure, which GL never uses as a shader name, after printing the driver's log, cut
// to the buffer's size.
unsigned Compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "fieldline window: shader: %s\n", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A unit cube centred on the origin: 6 faces x 2 triangles, position and normal.
std::array<float, 36 * 6> CubeVertices() {
    std::array<float, 36 * 6> v{};
    size_t n = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            float normal[3] = {0, 0, 0};
            normal[axis] = static_cast<float>(sign);
            // The face's two in-plane axes, taken cyclically: for axis 1 (y) they are 2 (z) and 0
            // (x).
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (int c = 0; c < 6; ++c) {
                float p[3];
                p[axis] = 0.5f * static_cast<float>(sign);
                // Flip the winding on the negative faces so every face points outwards.
                p[u] = 0.5f * corners[c][0] * static_cast<float>(sign);
                p[w] = 0.5f * corners[c][1];
                for (float x : p) v[n++] = x;
                for (float x : normal) v[n++] = x;
            }
        }
    return v;
}

// Computes a * b, so b acts on a point first. Row r of column c sits at c * 4 + r.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    return r;
}

// The columns are the box's rotated axes, scaled by its size, then its centre. Unrotated, with
// size 2 along x and centre x 5, the cube's corner at 0.5 lands at 0.5 * 2 + 5 = 6.
Mat4 BoxModel(const DrawBox& b) {
    const Vector3 x = b.rotation * Vector3(b.size.x, 0, 0);
    const Vector3 y = b.rotation * Vector3(0, b.size.y, 0);
    const Vector3 z = b.rotation * Vector3(0, 0, b.size.z);
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, b.center.x, b.center.y, b.center.z, 1};
}

}  // namespace

Mat4 ViewProjection(const DrawView& view, float aspect) {
    const Quaternion inv = Quaternion::Inverse(view.rotation);
    const Vector3 cx = inv * Vector3(1, 0, 0), cy = inv * Vector3(0, 1, 0), cz = inv * Vector3(0, 0, 1);
    // The eye's position is negated and then turned by the inverse rotation, so the eye itself
    // ends up at the origin.
    const Vector3 t = inv * Vector3(-view.position.x, -view.position.y, -view.position.z);
    const Mat4 viewMatrix = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
    const float f = 1.0f / std::tan(view.fieldOfView * 3.14159265f / 360.0f);
    // With near 1 and far 3 the depth terms are 2 and -3: z 1 gives -1 / 1 = -1 and z 3 gives 3 /
    // 3 = 1. The two must differ, as their difference is a divisor. `aspect` divides x alone, so
    // the field of view is vertical.
    const float n = view.nearClip, fa = view.farClip;
    // Depth along +z (forward) maps near..far to -1..1; w is that depth.
    const Mat4 projection = {
        f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (fa + n) / (fa - n), 1, 0, 0, -2 * fa * n / (fa - n), 0};
    return Multiply(projection, viewMatrix);
}

// Needs the GL context still current, so the owner has to destroy the scene before the context.
GlScene::~GlScene() {
    if (program_) glDeleteProgram(program_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlScene::Init() {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Still attached to the program, the shaders are only marked here and go when the program is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) return false;
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uModel_ = glGetUniformLocation(program_, "uModel");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uEye_ = glGetUniformLocation(program_, "uEye");
    uFog_ = glGetUniformLocation(program_, "uFog");
    uFogDensity_ = glGetUniformLocation(program_, "uFogDensity");
    const auto cube = CubeVertices();
    glGenVertexArrays(1, &vao_);
    // Bound before the attribute calls because the vertex array records them; Draw then has to
    // bind nothing else. A vertex is 6 floats: position at byte 0, normal at byte 12.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof cube, cube.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
    return true;
}

void GlScene::Draw(const DrawList& list, float aspect) {
    const Color bg = list.view.background;
    glClearColor(bg.r, bg.g, bg.b, 1);
    // Comes before the validity test, so a frame without a view shows the background and not the
    // last picture.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!list.view.valid || !program_) return;
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // the engine's handedness differs from GL's: no culling to get wrong
    glUseProgram(program_);
    const Mat4 vp = ViewProjection(list.view, aspect);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, vp.data());
    glUniform3f(uEye_, list.view.position.x, list.view.position.y, list.view.position.z);
    glUniform3f(uFog_, bg.r, bg.g, bg.b);
    // Fog grows with distance: at 50 units it is 1 - exp(-0.6), about 45 percent.
    glUniform1f(uFogDensity_, 0.012f);
    glBindVertexArray(vao_);
    for (const DrawBox& b : list.boxes) {
        const Mat4 model = BoxModel(b);
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.data());
        glUniform4f(uColor_, b.color.r, b.color.g, b.color.b, 1);
        glDrawArrays(GL_TRIANGLES, 0, 36);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace fl::app
