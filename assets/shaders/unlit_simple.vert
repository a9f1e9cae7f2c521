#version 300 es
// Vertex stage for shaders that read no second texture channel: position, colour and the
// first texture channel only, so the large meshes skip a varying they do not need.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv0;

uniform mat4 uModel;
uniform mat4 uViewProjection;

out vec4 vColor;
out vec2 vUv0;

void main() {
    vColor = aColor;
    vUv0 = aUv0;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
