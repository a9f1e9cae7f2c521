#version 300 es
// The picture's back quads: the image given as _Emission, tinted by _Color.
precision mediump float;

in vec4 vColor;
in vec2 vUv0;
in vec4 vUv1;

uniform sampler2D _Emission;
uniform vec4 _Emission_ST;
uniform vec4 _Color;

out vec4 fragColor;

void main() {
    fragColor = texture(_Emission, vUv0 * _Emission_ST.xy + _Emission_ST.zw) * _Color * vColor;
}
