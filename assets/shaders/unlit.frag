#version 300 es
// Vertex colour times the material colour times the main texture.
precision mediump float;

in vec4 vColor;
in vec2 vUv0;

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;

out vec4 fragColor;

void main() {
    fragColor = vColor * _Color * texture(_MainTex, vUv0 * _MainTex_ST.xy + _MainTex_ST.zw);
}
